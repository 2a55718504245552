// Draws an interface template into a PNG, with no display.

#include "economy/settings/texts/Localization.h"
#include "platform/animation/Animator.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"

#include <CLI/CLI.hpp>

using namespace Autoryn;

namespace
{
struct Options
{
    std::vector<std::string> Templates;
    std::string Output = "preview.png";
    std::pair<int, int> Size{1280, 720};
    std::string Language = "EN";
    std::vector<std::string> Shown;
    std::vector<std::string> Texts;
    std::vector<std::string> Parameters;
    float Seconds = 1.0f;
};

// Turns a path that finds nothing into an error naming the root and the path, so callers can use
// the result without a check.
SceneObject& Require(const SceneObject& root, const std::string& path)
{
    const Handle<SceneObject> object = root.Find(path);
    if (!object)
        Fail("{} has no object {}", root.Name(), path);
    return *object;
}

void Render(const Options& options)
{
    const auto language = ParseEnum<Economy::LanguageCode>(options.Language, true);
    if (!language)
        Fail("There is no language {}", options.Language);
    Economy::Localization::Instance().SetLanguage(*language);

    const Handle<SceneObject> canvas = Instantiate(Resources::RequireTemplate("ui/theme/Canvas"));
    // Created before the templates, so that it lies behind them as the backdrop.
    const Handle<Image> ground = SceneObject::Create("Ground", canvas)->AddComponent<Image>();
    ground->SetSpriteName("white");
    ground->SetColor(Color::FromRgb(0x6f8fa8));

    // Ends up as the template named last, the only one that the options below change. The parser
    // requires at least one template, so it is set once the loop is done.
    Handle<SceneObject> last;
    for (const std::string& path : options.Templates)
        last = Instantiate(Resources::RequireTemplate(path), {.Parent = canvas, .Active = true});
    for (const std::string& path : options.Shown)
        Require(*last, path).SetActive(true);
    for (const std::string& assignment : options.Texts)
    {
        // Only the first equals sign separates, so the text may hold more of them: "Title=a=b"
        // sets "a=b". The path may name a parent of the label, and inactive labels are found too.
        const std::size_t sign = assignment.find('=');
        Require(*last, assignment.substr(0, sign))
            .GetComponentInChildren<Label>(Search::IncludeInactive)
            ->SetText(assignment.substr(sign + 1));
    }

    // A dialog stays hidden until its animator is told to show it, as the game does with IsActive=true.
    for (const std::string& assignment : options.Parameters)
    {
        const std::size_t sign = assignment.find('=');
        if (sign == std::string::npos)
            Fail("A parameter is NAME=VALUE, not {}", assignment);
        const std::string name = assignment.substr(0, sign);
        const std::string text = assignment.substr(sign + 1);
        const std::optional<bool> flag = TryParseBool(text);
        // Flags are passed as numbers, since the value goes through SetFloat: "true" becomes 1 and
        // "false" 0, while "0.5" is not a flag and is read as a number.
        const std::optional<float> value = flag ? std::optional(*flag ? 1.0f : 0.0f) : TryParseFloat(text);
        if (!value)
            Fail("{} is no value for {}", text, name);
        // The value goes to each animator below the template that knows the name, inactive ones
        // included; the others are skipped.
        for (const Handle<Animator>& animator : last->GetComponentsInChildren<Animator>(Search::IncludeInactive))
            if (animator->HasParameter(name))
                animator->SetFloat(name, *value);
    }

    // Animations run up to the wanted moment undrawn, as only the final frame is needed. With the
    // default of 1 second, the drawn frame then adds 0.02, and the picture is read from the screen
    // after it.
    Graphics::SetDrawing(false);
    FrameLoop::Instance().RunFor(options.Seconds);
    Graphics::SetDrawing(true);
    FrameLoop::Instance().RunFrame(0.02f);
    Graphics::ReadScreen().SavePng(options.Output);
    fmt::print("{}: {} draw calls\n", options.Output, CanvasSystem::Instance().Statistics().Batches);
}
}

int main(int argc, char** argv)
{
    Options options;
    CLI::App parser("Draws interface templates into a PNG, each over the one before.");
    parser.add_option("templates", options.Templates, "Such as ui/samples/Sheet")->required();
    parser.add_option("-o,--output", options.Output, "The PNG to write")->capture_default_str();
    // The delimiter splits one argument into the pair, so "800x600" gives a width of 800 and a
    // height of 600.
    parser.add_option("--size", options.Size, "WxH, 1280x720 unless given")->delimiter('x');
    parser.add_option("--language", options.Language, "A language code")->capture_default_str();
    // One value for each use of the option, so that a template path written after it is still
    // taken as a template. To show two objects, the option is given twice.
    parser.add_option("--show", options.Shown, "Activates an object of the last template, by path")->allow_extra_args(false);
    parser.add_option("--text", options.Texts, "PATH=TEXT sets a label of the last template")->allow_extra_args(false);
    parser.add_option("--parameter", options.Parameters, "NAME=VALUE sets a parameter of the animators of the last template")
        ->allow_extra_args(false);
    parser.add_option("--seconds", options.Seconds, "How long animations run first")->capture_default_str();
    // Returns from main on wrong arguments or a request for help, before a window is opened.
    CLI11_PARSE(parser, argc, argv);

    return Guarded([&] {
        const Window window({.Title = "Preview", .Width = options.Size.first, .Height = options.Size.second, .Headless = true});
        // Declared after the window and so run before the window is destroyed: the game objects
        // and globals go while it still exists, also when Render fails halfway.
        const ScopeExit shutDown([] {
            FrameLoop::Instance().Quit();
            ResetGlobals();
        });
        Render(options);
    })
               ? 0
               : 1;
}
