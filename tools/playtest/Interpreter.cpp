/*
 * Runs playtest scripts. Each line is cut at '#', split into words and looked up in a table of
 * commands, which work the session, read the game's state or decide what runs next. Conditions
 * share one evaluator, which compares live state with literals or marked numbers. `if`, `while`
 * and `try` hand their remaining words back to the same dispatcher, so commands nest on one line,
 * and `include` starts a nested script. Failures travel up as exceptions, gaining a file and line
 * at each script level, unless `try` absorbs them. Folder, marks and pace outlive the command that
 * set them.
 */
#include "../tools/playtest/Interpreter.h"

#include "platform/base/Error.h"
#include "platform/base/Strings.h"
#include "platform/input/Screen.h"
#include "playtest/Autopilot.h"
#include "playtest/CloudStandIn.h"
#include "playtest/Observer.h"
#include "playtest/Scenery.h"
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <time.h>

namespace Autoryn::Playtest
{
namespace
{
// Shared by `until` and `cloud hold`, which wait on the game's own progress.
constexpr float UntilSeconds = 120.0f;
constexpr float ClickPatienceSeconds = 10.0f;

float Number(const std::string& text)
{
    // The whole text must be used up: "12" reaches the end of the stream, while "12px" leaves "px"
    // unread and fails. A leading sign is accepted, which Operand relies on.
    std::istringstream stream(text);
    float number = 0.0f;
    if (!(stream >> number) || !stream.eof())
        Fail("{} is not a number", text);
    return number;
}

/// Scripts count pixels from the top left corner, as pictures do.
Vector2 ScreenPoint(std::span<const std::string> at)
{
    // Turns y over, then scales: in a window 600 high with a render scale of 2, the script's 50
    // 100 becomes (50, 500) and then (100, 1000).
    return Vector2(Number(at[0]), static_cast<float>(Screen::WindowHeight()) - Number(at[1])) * Screen::RenderScale();
}

// Follows a dotted path into a fresh description of the game. A path that leads nowhere gives an
// empty Json, except under "items.", where it gives 0, so that `items.x == 0` holds for an item
// that is not listed.
Json ValueAt(const std::string& path, const LimitsWatch& limits)
{
    if (path == "window" || path == "dialog")
        return path == "window" ? WindowName() : DialogName();
    Json value = DescribeGame(&limits);
    for (const std::string& step : Split(path, '.'))
    {
        if (value.IsArray())
        {
            const auto index = static_cast<size_t>(Number(step));
            if (index >= value.Size())
                return Json(); // Not there yet, as a member may not be
            // A separate Json is built before the assignment, because the element belongs to the
            // value that is being replaced.
            value = Json(value[index]);
        }
        else if (const Json* member = value.Find(step))
            value = Json(*member);
        else
            return path.starts_with("items.") ? Json(0) : Json();
    }
    return value;
}

template <class T>
bool Compare(const T& left, const std::string& operation, const T& right)
{
    // All six outcomes are worked out before the lookup, so T needs every one of these operators.
    // Strings compare character by character: "10" < "9" is true as text, though not as numbers.
    const std::map<std::string, bool> outcomes = {{"==", left == right}, {"!=", left != right}, {"<", left < right},
                                                  {"<=", left <= right}, {">", left > right},   {">=", left >= right}};
    if (!outcomes.contains(operation))
        Fail("{} is no comparison", operation);
    return outcomes.at(operation);
}

/// A number, or `$NAME`, `$NAME+N` or `$NAME-N` for one that `mark` has kept.
float Operand(const std::string& text, const std::map<std::string, float>& marks)
{
    if (!text.starts_with('$'))
        return Number(text);
    // In `$gold-50` the sign is at 5, so the name is the four characters "gold" and "-50" is added
    // with its sign: a mark of 200 gives 150. The name of a mark can therefore hold neither '+'
    // nor '-'.
    const size_t sign = text.find_first_of("+-", 1);
    const std::string name = text.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
    const auto mark = marks.find(name);
    if (mark == marks.end())
        Fail("nothing is marked as {}", name);
    return mark->second + (sign == std::string::npos ? 0.0f : Number(text.substr(sign)));
}

/// PATH OP VALUE
bool Holds(std::span<const std::string> condition, const std::map<std::string, float>& marks, const LimitsWatch& limits)
{
    // Needs three words, which the callers ensure: the command table demands them for `expect`,
    // `if` and `while`, and Until fills in a missing operator.
    const std::string& operation = condition[1];
    if (operation == "has" || operation == "lacks")
    {
        // These two operators look at the screen instead of the state. The first word picks what
        // is searched: `texts` matches part of any visible text, `highlight` asks about one
        // control, and any other word looks for a control of that name.
        const auto contains = [&](const std::string& text) { return text.find(condition[2]) != std::string::npos; };
        const bool found = condition[0] == "texts"       ? std::ranges::any_of(VisibleTexts(), contains)
                           : condition[0] == "highlight" ? IsHighlighted(condition[2])
                                                         : FindControl(condition[2]).has_value();
        return found == (operation == "has");
    }
    const Json value = ValueAt(condition[0], limits);
    // The type of the live value decides how the third word is read. Against a number it must be a
    // number or a mark, or else the command fails; against text it is taken literally, '$'
    // included.
    if (value.IsNumber())
        return Compare(value.AsFloat(), operation, Operand(condition[2], marks));
    // A value that is neither number nor text makes the condition false, even with `!=`. So a path
    // that is not there yet keeps `until` waiting.
    return value.IsString() && Compare(value.AsString(), operation, condition[2]);
}

// The field must include its colon, so that what follows is blanks and the number: from "VmRSS:
// 51200 kB", stol skips the blanks and stops at the unit. Gives 0 if the file cannot be read or
// has no such field.
long ResidentKilobytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stol(line.substr(field.size()));
    return 0;
}

/// The pages that the process has touched anew since it started, whether fresh or given back by a trim of the heap.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void Print(const Json& value)
{
    fmt::print("{}\n", value.Dump());
    // Output to a pipe is buffered in blocks, so without the flush a reader would not see the line
    // until much later.
    std::fflush(stdout);
}
}

void Interpreter::Run(std::istream& script, const std::filesystem::path& name)
{
    // `include` resolves names against this folder, so a nested script finds its neighbours
    // wherever it was included from.
    const std::filesystem::path outer = std::exchange(_folder, name.parent_path());
    int number = 0;
    for (std::string line; std::getline(script, line);)
    {
        // Blank and comment lines count too, so the number in a message matches the file.
        ++number;
        std::istringstream command(line.substr(0, line.find('#')));
        const std::vector<std::string> words(std::istream_iterator<std::string>(command), {});
        try
        {
            if (!words.empty())
                Execute(words);
        }
        catch (const std::exception& error)
        {
            // Nested scripts each add a prefix, so a failure in an included file reads as the
            // outer file and line, then the inner file and line, then the reason.
            Fail("{}:{}: {}: {}", name.string(), number, line, error.what());
        }
    }
    // Reached only when the script has run to its end. After a failure the folder stays that of
    // the inner script until Try puts its own copy back.
    _folder = outer;
}

void Interpreter::Run(const std::string& script)
{
    // The name "script" has no parent folder, so includes from here are relative to the working
    // directory.
    std::istringstream stream(script);
    Run(stream, "script");
}

void Interpreter::Execute(Arguments words)
{
    struct Command
    {
        // A minimum: further words are passed on, and the action decides what they mean.
        size_t RequiredArguments;
        std::function<void(Arguments)> Action;
    };
    const auto member = [this](void (Interpreter::*action)(Arguments)) { return std::bind_front(action, this); };
    // `pace` takes km/h and keeps m/s: 36 becomes 10. It affects only the drives that come after
    // it.
    const std::map<std::string, Command> commands = {
        {"wait", {1, [this](Arguments a) { _session.Wait(Number(a[0])); }}},
        {"until", {2, member(&Interpreter::Until)}},
        {"mark", {2, member(&Interpreter::Mark)}},
        {"expect", {3, member(&Interpreter::Expect)}},
        {"if", {4, member(&Interpreter::If)}},
        {"while", {4, member(&Interpreter::While)}},
        {"try", {1, member(&Interpreter::Try)}},
        {"click", {1, member(&Interpreter::Click)}},
        {"through", {1, member(&Interpreter::ClickThrough)}},
        {"press", {2, [this](Arguments a) { _session.Press(ScreenPoint(a)); }}},
        {"move", {2, [this](Arguments a) { _session.Move(ScreenPoint(a)); }}},
        {"release", {0, [this](Arguments) { _session.Release(); }}},
        {"wheel", {3, [this](Arguments a) { _session.Wheel(ScreenPoint(a), Number(a[2])); }}},
        {"key", {1, member(&Interpreter::PressKey)}},
        {"drive", {0, member(&Interpreter::Drive)}},
        {"follow", {2, member(&Interpreter::Follow)}},
        {"drift", {0, [this](Arguments) { DriftIntoBox(_session, _pace); }}},
        {"pace", {1, [this](Arguments a) { _pace = Number(a[0]) / 3.6f; }}},
        {"away", {1, [this](Arguments a) { _session.Away(Number(a[0])); }}},
        {"restart", {0, [this](Arguments) { _session.Restart(); }}},
        {"quit", {0, [this](Arguments) { _session.Quit(); }}},
        {"monkey", {1, member(&Interpreter::Monkey)}},
        {"include", {1, member(&Interpreter::Include)}},
        {"state", {0, [this](Arguments) { Print(DescribeState(&_session.Limits())); }}},
        {"texts", {0, [](Arguments) { fmt::print("{}\n", fmt::join(VisibleTexts(), " | ")); }}},
        {"draw", {1, [this](Arguments a) { _session.SetDrawing(a[0] == "on"); }}},
        {"shot", {1, [this](Arguments a) { _session.SavePicture(a[0]); }}},
        {"stats", {0, member(&Interpreter::PrintStats)}},
        {"daytime", {1, [](Arguments a) { SetDaytime(ToInt(Number(a[0]))); }}},
        {"quality", {1, [](Arguments a) { SetGraphicsQuality(ToInt(Number(a[0]))); }}},
        {"camera", {1, [](Arguments a) { SetCameraView(a[0], a.size() > 1 ? Number(a[1]) : 0.5f); }}},
        {"cloud", {1, member(&Interpreter::UseCloud)}},
    };
    const auto command = commands.find(words[0]);
    if (command == commands.end())
        Fail("there is no such command");
    // The words include the command itself, hence `<=`: `until dialog` has two words and `until`
    // requires two arguments, so it fails here. The actions can then index their required
    // arguments without checking.
    if (words.size() <= command->second.RequiredArguments)
        Fail("it needs {} arguments", command->second.RequiredArguments);
    command->second.Action(words.subspan(1));
}

void Interpreter::Until(Arguments arguments)
{
    std::vector<std::string> condition(arguments.begin(), arguments.end());
    // The short form means equality: `until dialog Shop` becomes `dialog == Shop`.
    if (condition.size() == 2)
        condition.insert(condition.begin() + 1, "==");
    if (!_session.WaitUntil([&] { return Holds(condition, _marks, _session.Limits()); }, UntilSeconds))
        Fail("it never came about; the state is {}", DescribeState(&_session.Limits()).Dump());
}

void Interpreter::Expect(Arguments arguments)
{
    // Looks once, at this moment; a state that needs time to come about calls for `until` first.
    if (!Holds(arguments, _marks, _session.Limits()))
        Fail("the state is {}", DescribeState(&_session.Limits()).Dump());
}

void Interpreter::Mark(Arguments arguments)
{
    // Keeps the number as it is now. After `mark before items.coins`, `expect items.coins ==
    // $before+50` checks a gain of 50. Marking the same name again replaces the number.
    const Json value = ValueAt(arguments[1], _session.Limits());
    if (!value.IsNumber())
        Fail("{} is not a number", arguments[1]);
    _marks[arguments[0]] = value.AsFloat();
}

void Interpreter::If(Arguments arguments)
{
    // The first three words are the condition and the rest is a whole command, which may itself be
    // an `if`. A false condition is no failure.
    if (Holds(arguments, _marks, _session.Limits()))
        Execute(arguments.subspan(3));
}

void Interpreter::While(Arguments arguments)
{
    constexpr int MaxRounds = 30;
    // The condition is tested before each round, so the command may not run at all. It runs at
    // most 30 times; if the condition still holds at the next test, the script fails.
    for (int round = 0; Holds(arguments, _marks, _session.Limits()); ++round)
    {
        if (round == MaxRounds)
            Fail("it still holds after {} rounds; the state is {}", round, DescribeState(&_session.Limits()).Dump());
        Execute(arguments.subspan(3));
    }
}

void Interpreter::Try(Arguments arguments)
{
    const std::filesystem::path folder = _folder;
    try
    {
        Execute(arguments);
    }
    catch (const std::exception& error)
    {
        // Once the session has logged errors, the failure goes on up: `try` forgives a step that
        // did not work out, not an error in the game.
        if (_session.HasLoggedErrors())
            throw;
        // An `include` that failed part way has left its own folder behind.
        _folder = folder;
        fmt::print("Given up: {}\n", error.what());
    }
}

void Interpreter::Click(Arguments arguments)
{
    // Like a player, it waits for the control to come in, stand still and answer.
    std::optional<VisibleControl> control;
    int stillFrames = 0;
    // Each check compares the control with where the previous one found it. A control that is
    // missing, not pressable or moved by half a unit or more resets the count, so it takes seven
    // sightings in a row to reach six.
    const auto standsStill = [&] {
        const auto before = std::exchange(control, FindControl(arguments[0]));
        stillFrames =
            control && before && control->Pressable && Distance(control->Point, before->Point) < 0.5f ? stillFrames + 1 : 0;
        return stillFrames > 5 && IsAtRest();
    };
    // Running out of time fails only if the last look found no control. One that is there but
    // never settled is tapped all the same.
    if (!_session.WaitUntil(standsStill, ClickPatienceSeconds) && !control)
        Fail("it is hidden or covered; the state is {}", DescribeState(&_session.Limits()).Dump());
    _session.Tap(control->Point);
    // An impatient player's second tap lands on the same spot in the next frame, whatever the first one did.
    if (arguments.size() > 1 && arguments[1] == "twice")
        _session.Tap(control->Point);
    else if (arguments.size() > 1)
        Fail("the only way to click again is \"twice\"");
}

void Interpreter::ClickThrough(Arguments arguments)
{
    constexpr float QuietSeconds = 3.0f; // The next dialog may wait for an award to fly in
    constexpr int MaxClicks = 200;
    std::set<std::string> pressed; // Each control gets its turn before any gets a second one
    const auto identify = [](const VisibleControl& control) {
        // Dividing by 40 and rounding lets a control drift a little and keep its identity: x of
        // 410 and 415 both give 10. Controls with the same path but well apart, as in a list, stay
        // distinct.
        return fmt::format("{} {:.0f} {:.0f}", control.Path, control.Point.x / 40.0f, control.Point.y / 40.0f);
    };
    const auto offered = [&] {
        // Gathered in the order of the arguments, so an earlier name takes precedence among the
        // controls not yet pressed.
        std::vector<VisibleControl> controls;
        for (const std::string& name : arguments)
            std::ranges::move(FindControls(name), std::back_inserter(controls));
        return controls;
    };

    // Returns true as soon as a named control is there and the game is at rest. It gives up after
    // a quiet stretch that ends with other controls visible but none of the named ones, or after
    // ten stretches.
    const auto awaitOffer = [&] {
        // Time does not count while nothing at all can be pressed, as in an animation.
        for (int round = 0; round < 10; ++round)
        {
            for (const double end = _session.Now() + QuietSeconds; _session.Now() < end; _session.Wait(0.5f))
                if (IsAtRest() && !offered().empty())
                    return true;
            if (IsAtRest() && !VisibleControls().empty() && offered().empty())
                return false;
        }
        return false;
    };

    std::string dialog;
    for (int clicks = 0; awaitOffer(); ++clicks)
    {
        if (clicks == MaxClicks)
            Fail("it leads nowhere; the state is {}", DescribeState(&_session.Limits()).Dump());
        _session.Wait(0.6f);
        // Looked up again after the pause, as the offer may have changed or gone meanwhile. If it
        // is gone, nothing is tapped, but the round still counts towards the limit.
        const std::vector<VisibleControl> controls = offered();
        const auto isFresh = [&](const VisibleControl& control) { return !pressed.contains(identify(control)); };
        // Exchanging gives the dialog's name from the round before. A change of dialog, or having
        // pressed everything on offer, makes every control fresh again.
        if (std::exchange(dialog, DialogName()) != DialogName() || std::ranges::none_of(controls, isFresh))
            pressed.clear();
        if (const auto next = std::ranges::find_if(controls, isFresh); next != controls.end())
        {
            Log::Info("Clicking {}", next->Path);
            pressed.insert(identify(*next));
            _session.Tap(next->Point);
        }
        _session.Wait(0.2f);
    }
}

void Interpreter::Drive(Arguments arguments)
{
    // With two numbers they are x and z, and a last word `reverse` backs the car there.
    if (arguments.size() < 2)
        DriveToTarget(_session, _pace);
    else
        DriveToPoint(_session, {Number(arguments[0]), Number(arguments[1])}, arguments.back() == "reverse", _pace);
}

void Interpreter::Follow(Arguments arguments)
{
    if (arguments.size() % 2 != 0)
        Fail("each point needs an x and a z");
    std::vector<Vector2> points;
    for (size_t i = 0; i < arguments.size(); i += 2)
        points.emplace_back(Number(arguments[i]), Number(arguments[i + 1]));
    DriveThrough(_session, points, _pace);
}

void Interpreter::PressKey(Arguments arguments)
{
    const std::optional<Key> key = ParseEnum<Key>(arguments[0], true);
    if (!key)
        Fail("there is no such key");
    // `key Up` is a tap, while `key Up down` holds the key through the commands that follow until
    // `key Up up`.
    const bool isTap = arguments.size() == 1;
    _session.SetKey(*key, isTap || arguments[1] == "down");
    _session.RunFrame();
    // The press may have ended the game, so the release and its frame follow only if it still
    // runs. The separate frames let the game see the key down and then up.
    if (isTap && _session.IsRunning())
    {
        _session.SetKey(*key, false);
        _session.RunFrame();
    }
}

void Interpreter::Include(Arguments arguments)
{
    for (const std::string& name : arguments)
    {
        // `$mission` is looked up when its file's turn comes, so files named earlier on the line
        // may change which one is run.
        const std::filesystem::path file =
            _folder / (name.find("$mission") == std::string::npos
                           ? name
                           : Replace(name, "$mission", ValueAt("mission", _session.Limits()).AsString()));
        std::istringstream script(ReadFile(file));
        Run(script, file);
    }
}

void Interpreter::Monkey(Arguments arguments)
{
    // Up is listed twice, so that it is picked in two of seven draws.
    constexpr Key Keys[] = {Key::Up, Key::Up, Key::Down, Key::Left, Key::Right, Key::LeftCtrl, Key::Escape};
    const auto anyPoint = [this] { return Vector2(_monkey.Value(), _monkey.Value()) * Screen::Size(); };
    for (int steps = static_cast<int>(Number(arguments[0])); steps > 0; --steps)
    {
        const std::vector<VisibleControl> controls = VisibleControls();
        // With controls on screen, six choices in ten tap one, one is a press and drag, and three
        // turn a key. With none on screen, the six become drags too.
        const int choice = _monkey.Next(10);
        if (choice < 6 && !controls.empty())
            _session.Tap(controls[static_cast<size_t>(_monkey.Next(static_cast<int>(controls.size())))].Point);
        else if (choice < 7)
        {
            // A press or a drag may end the game, as a tap may.
            _session.Press(anyPoint());
            if (_session.IsRunning())
                _session.Move(anyPoint());
            if (_session.IsRunning())
                _session.Release();
        }
        else
        {
            const Key key = Keys[_monkey.Next(static_cast<int>(std::size(Keys)))];
            // Flips the key, so one that goes down stays down over later steps until it is drawn
            // again.
            _session.SetKey(key, !Input::IsHeld(key));
        }
        _session.Wait(_monkey.Value() * 0.3f);
        // Random input can end the game; starting it again lets the remaining steps run.
        if (!_session.IsRunning())
            _session.Restart();

        const Json state = DescribeGame();
        if (const Json* items = state.Find("items"))
            for (const JsonMember& item : items->Members())
                if (item.Value.AsLong() < 0)
                    Fail("the player has {} of {}", item.Value.AsLong(), item.Key);
    }
    // Lets go of the keys that the steps left down, so they do not act on later commands.
    Input::InjectReleaseAll();
}

void Interpreter::UseCloud(Arguments arguments)
{
    if (arguments[0] == "on")
        return _session.UseCloud();
    if (arguments[0] != "hold")
        Fail("the cloud is either \"on\" or held");
    CloudStandIn* cloud = _session.Cloud();
    if (!cloud)
        Fail("the cloud is not on");
    if (!_session.WaitUntil([cloud] { return cloud->HasCopy(); }, UntilSeconds))
        Fail("the game has uploaded nothing; the state is {}", DescribeState(&_session.Limits()).Dump());
    cloud->Hold();
}

/// The processor time of the whole process, and the wall clock, in seconds.
std::pair<double, double> Interpreter::ProcessorAndWallSeconds()
{
    timespec processor{}, wall{};
    // This clock adds up the time of every thread, so it can run faster than the wall clock.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
    clock_gettime(CLOCK_MONOTONIC, &wall);
    return {static_cast<double>(processor.tv_sec) + 1e-9 * static_cast<double>(processor.tv_nsec),
            static_cast<double>(wall.tv_sec) + 1e-9 * static_cast<double>(wall.tv_nsec)};
}

void Interpreter::PrintStats(Arguments)
{
    std::vector<FrameSample> samples = _session.TakeFrameSamples();
    if (samples.empty())
        Fail("no frame has run since the last figures");
    const auto at = [&](auto field, double share) {
        // Sorts anew for each field, then picks by rank, rounding down: of 200 samples, a share of
        // 0.99 gives index 197. An empty list would make the size minus one wrap around, hence the
        // check above.
        std::ranges::sort(samples, {}, field);
        return samples[static_cast<size_t>(share * static_cast<double>(samples.size() - 1))].*field;
    };
    const auto [processor, wall] = ProcessorAndWallSeconds();
    // The average number of cores kept busy since the last `stats`, or since the interpreter was
    // made: 3 s of processor time in 2 s gives 1.5. The lower bound avoids dividing by zero.
    const double cores = (processor - _statsTimes.first) / std::max(wall - _statsTimes.second, 1e-9);
    _statsTimes = {processor, wall};
    // The frame figures and cores cover the time since the last `stats`; peak memory and page
    // faults cover the whole life of the process.
    Print(Json::MakeObject({{"frames", samples.size()},
                            {"median_ms", at(&FrameSample::Milliseconds, 0.5)},
                            {"p99_ms", at(&FrameSample::Milliseconds, 0.99)},
                            {"max_ms", at(&FrameSample::Milliseconds, 1.0)},
                            {"max_draws", at(&FrameSample::Draws, 1.0)},
                            {"max_triangles", at(&FrameSample::Triangles, 1.0)},
                            {"memory_mb", ResidentKilobytes("VmRSS:") / 1024.0},
                            {"peak_memory_mb", ResidentKilobytes("VmHWM:") / 1024.0},
                            {"page_faults", PageFaults()},
                            {"cores", std::round(cores * 100.0) / 100.0}}));
}
}
