/*
 * Decides which clips play on which sources, from the game's status, the player's settings, the
 * current zone and the hour. OnCreated connects the signals, whose handlers then change the state
 * that OnUpdate and the Play methods read. Music runs as a chain: PlayMusic starts a track and a
 * routine that waits for its end and calls PlayMusic again, until StopMusic breaks it. Ambient
 * sounds are drawn by lot in OnUpdate instead, at most one a frame.
 */
#include "world/engine/SoundManager.h"

#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Random.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "world/vehicles/environment/EnvironmentManager.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float MusicDelayAfterGame = 5.0f;
constexpr float MetalVolume = 0.333f;
constexpr float SkidSwell = 0.02f;

Global<Handle<SoundManager>> instance;

int RandomIndex(const SoundManager::Clips& clips)
{
    // Callers rule out an empty list first, as it has no valid index.
    return Random::Shared().Range(0, static_cast<int>(clips.size()));
}

/// A random clip other than the last one, if there is a choice.
const Ref<AudioClip>& NextClip(const SoundManager::Clips& clips, int& lastIndex)
{
    const int index = RandomIndex(clips);
    // With three clips and a last index of 2, drawing 2 again gives (2 + 1) % 3 = 0. A lone clip
    // gives 1 % 1 = 0 and repeats. A last index of -1 matches no draw, so the first choice is
    // free.
    lastIndex = index == lastIndex ? (index + 1) % static_cast<int>(clips.size()) : index;
    return clips[lastIndex];
}
}

AUTORYN_DESCRIBE(SoundManager::SoundType)
{
    type.Field("Type", &SoundType::Type)
        .Field("MaxActivityTime", &SoundType::MaxActivityTime)
        .Field("MinActivityTime", &SoundType::MinActivityTime)
        .Field("MaxActivityProbability", &SoundType::MaxActivityProbability)
        .Field("MinActivityProbability", &SoundType::MinActivityProbability)
        .Field("VolumeMultiplier", &SoundType::VolumeMultiplier)
        .Field("Sounds", &SoundType::Sounds);
}

AUTORYN_DESCRIBE(SoundManager::SoundTypeProbability)
{
    type.Field("Type", &SoundTypeProbability::Type).Field("Probability", &SoundTypeProbability::Probability);
}

AUTORYN_DESCRIBE(SoundManager::ZoneSound)
{
    type.Field("ZoneName", &ZoneSound::ZoneName).Field("Sounds", &ZoneSound::Sounds);
}

AUTORYN_DESCRIBE(SoundManager::CollisionMaterialSound)
{
    type.Field("Material", &CollisionMaterialSound::Material).Field("Sounds", &CollisionMaterialSound::Sounds);
}

AUTORYN_DESCRIBE(SoundManager, Component)
{
    type.Field("SoundChanceMultiplier", &SoundManager::SoundChanceMultiplier)
        .Field("TimeBetweenSounds", &SoundManager::TimeBetweenSounds)
        .Field("MusicTracks", &SoundManager::MusicTracks)
        .Field("Sounds", &SoundManager::Sounds)
        .Field("DefaultCollisionSounds", &SoundManager::DefaultCollisionSounds)
        .Field("ManOuchSounds", &SoundManager::ManOuchSounds)
        .Field("AlarmSounds", &SoundManager::AlarmSounds)
        .Field("CollisionSounds", &SoundManager::CollisionSounds)
        .Field("SoundTypes", &SoundManager::SoundTypes)
        .Field("ZoneSounds", &SoundManager::ZoneSounds)
        .Field("DefaultZoneSounds", &SoundManager::DefaultZoneSounds)
        .Field("MusicSource", &SoundManager::MusicSource)
        .Field("EngineSource", &SoundManager::EngineSource)
        .Field("AudioSource", &SoundManager::AudioSource)
        .Field("SkidAudio", &SoundManager::SkidAudio)
        .Field("AmbientSources", &SoundManager::AmbientSources);
}

float SoundManager::SoundType::ProbabilityAt(float hour) const
{
    const float rise = GetTimeDelta(MinActivityTime, MaxActivityTime);
    const float sinceMin = GetTimeDelta(MinActivityTime, hour);
    const float sinceMax = GetTimeDelta(MaxActivityTime, hour);
    // The time passed more recently tells which half of the day it is. With the default hours and
    // probabilities, rise is 12; at 18 o'clock sinceMin is 18 and sinceMax is 6, so the result is
    // Lerp(1, 0, 6 / 12) = 0.5. Equal times take the second branch, which then divides by 24 and
    // not by 0.
    return sinceMin < sinceMax ? Lerp(MinActivityProbability, MaxActivityProbability, sinceMin / rise)
                               : Lerp(MaxActivityProbability, MinActivityProbability, sinceMax / (24.0f - rise));
}

float SoundManager::SoundType::CurrentTimeProbability() const
{
    const Handle<EnvironmentManager> environment = EnvironmentManager::Instance();
    // Without an environment there is no hour to go by, and 0 keeps ambient sounds from starting.
    return environment ? ProbabilityAt(environment->CurrentGameTime()) : 0.0f;
}

Handle<SoundManager> SoundManager::Instance()
{
    return *instance;
}

void SoundManager::SetMusicEnabled(bool enabled)
{
    // The new value is stored even outside the main menu, where nothing is started or stopped;
    // OnGameStatusChanged reads it on the return to the menu.
    if (std::exchange(_musicEnabled, enabled) == enabled || GameInfo::CurrentState().GameStatus != GameStatus::MainMenu)
        return;
    if (enabled)
        PlayMusic(0.0f);
    else
        StopMusic();
}

void SoundManager::SetSoundEnabled(bool enabled)
{
    // MusicSource is left out because music has its own setting.
    for (const auto& source : {EngineSource, AudioSource, SkidAudio})
        source->SetEnabled(enabled);
    for (const auto& source : AmbientSources)
        source->SetEnabled(enabled);
    _soundEnabled = enabled;
    // Nothing else in this class starts the engine's source, so it must be set going again here.
    // Ambient sources are refilled by OnUpdate.
    if (enabled && GameInfo::IsInGame() && EngineSource->Clip())
        EngineSource->Play();
}

void SoundManager::SetMuteGameSound(bool mute)
{
    _muteGameSound = mute;
    for (const auto& source : AmbientSources)
        source->Mute = mute;
}

void SoundManager::PlayMusic(float delay)
{
    if (!_musicEnabled || MusicTracks.empty())
        return;
    // The wait for the end of an earlier track would cut this one short.
    StopAllRoutines();
    const Ref<AudioClip>& track = NextClip(MusicTracks, _playingMusicIndex);
    MusicSource->SetClip(track);
    MusicSource->PlayDelayed(delay);
    // A track of 180 seconds with a delay of 5 is followed by the next after 185.
    StartRoutine(PlayNextTrack(track->Length() + delay));
}

void SoundManager::StopMusic()
{
    MusicSource->SetClip(nullptr);
    MusicSource->Stop();
    // Otherwise a waiting PlayNextTrack would start the music again.
    StopAllRoutines();
}

void SoundManager::PlaySound(const std::string& name, float volume)
{
    if (const auto sound = _soundsMap.find(name); _soundEnabled && sound != _soundsMap.end())
        AudioSource->PlayOneShot(sound->second, volume);
}

void SoundManager::PlayBufferedSound(const std::string& name, float volume, float interval)
{
    // Unknown names are turned away before the index operator could add an entry for them. A name
    // not played before reads as 0, which lets it through as soon as the clock is past 0.
    if (!_soundEnabled || !_soundsMap.contains(name) || _nextPossibleTime[name] >= FrameTime::UnscaledNow())
        return;
    PlaySound(name, volume);
    // A sound played at 10.0 with an interval of 1.0 is refused up to and including 11.0. The
    // unscaled clock keeps the interval independent of the game's time scale.
    _nextPossibleTime[name] = FrameTime::UnscaledNow() + interval;
}

void SoundManager::PlayCollisionSound(const Ref<PhysicMaterial>& material, float volume)
{
    // A later entry for the material replaces an earlier one, and one without clips leaves it to the default ones.
    const Clips* clips = &DefaultCollisionSounds;
    // Without the test for a material, a contact that has none would match an entry whose Material
    // was left unset.
    for (const CollisionMaterialSound& entry : CollisionSounds)
        if (material && entry.Material == material)
            clips = &entry.Sounds;
    if (clips->empty())
        clips = &DefaultCollisionSounds;
    if (!_soundEnabled || clips->empty())
        return;
    // Only the material's own clips are turned down, from 1.0 to 0.333 for instance. A contact
    // that fell back to the default clips keeps its full volume.
    if (clips != &DefaultCollisionSounds && (material == Resources::Load<PhysicMaterial>("physics/Metal") ||
                                             material == Resources::Load<PhysicMaterial>("physics/Post")))
        volume *= MetalVolume;
    // The address of the clip list is the key, so each list remembers its own last index. That
    // index is only compared with the new draw, never used to read a clip before it is replaced.
    AudioSource->PlayOneShot(NextClip(*clips, _lastCollisionSounds.try_emplace(clips, -1).first->second), volume);
}

void SoundManager::PlayRandomAlarmSound(float volume)
{
    if (!AlarmSounds.empty())
        AudioSource->PlayOneShot(AlarmSounds[RandomIndex(AlarmSounds)], volume);
}

void SoundManager::PlayTiresSkidSound()
{
    if (_soundEnabled && !SkidAudio->IsPlaying())
        SkidAudio->Play();
    // Each call closes 2% of the gap to the default volume: from 0 towards 1 it gives 0.02, then
    // 0.0396. The speed of the swell thus depends on how often this is called.
    SkidAudio->Volume = Lerp(SkidAudio->Volume, _defaultSkidAudioVolume, SkidSwell);
}

void SoundManager::StopTiresSkidSound()
{
    // The next skid then swells from silence.
    SkidAudio->Volume = 0.0f;
    SkidAudio->Pause();
}

// PlaySound looks names up in the map made from Sounds, so a name from here plays only if Sounds
// has a clip of that name too.
std::vector<std::string> SoundManager::ManOuchSoundNames() const
{
    std::vector<std::string> names;
    for (const Ref<AudioClip>& clip : ManOuchSounds)
        names.push_back(clip->Name());
    return names;
}

void SoundManager::OnCreated()
{
    *instance = this;
    GameSounds::SetPlayer(this);
    // Empty slots are skipped, and of two clips with one name the later stays.
    for (const Ref<AudioClip>& clip : Sounds)
        if (clip)
            _soundsMap[clip->Name()] = clip;
    _currentZoneSound = DefaultZoneSounds;
    // Must be read before the first skid, since the skid methods overwrite the source's volume and
    // this is the level they swell back to.
    _defaultSkidAudioVolume = SkidAudio->Volume;

    _connections += PlayerManager::SettingsLoaded().Connect(this, [this] { Follow(PlayerManager::Settings()); });
    _connections += GameInfo::GameStatusChanged().Connect(this, &SoundManager::OnGameStatusChanged);
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(this, &SoundManager::OnGameEventAdded);
    // Settings loaded before the connection was made are applied here; if there are none yet,
    // Follow returns and the signal brings them later.
    Follow(PlayerManager::Settings());
}

void SoundManager::OnStart()
{
    PlayMusic(0.0f);
}

void SoundManager::OnUpdate()
{
    const auto slot = std::ranges::find_if(AmbientSources, [](const auto& source) { return !source->IsPlaying(); });
    // The status must be exactly Game, so a pause starts no new ambient sound, although it leaves
    // those already playing alone.
    if (!_soundEnabled || slot == AmbientSources.end() || GameInfo::CurrentState().GameStatus != GameStatus::Game)
        return;

    Random& random = Random::Shared();
    for (const SoundTypeProbability& entry : _currentZoneSound.Sounds)
    {
        // A zone may name a type that SoundTypes lacks, which is passed over. Of several entries
        // for a type, the first is used.
        const auto kind = std::ranges::find(SoundTypes, entry.Type, &SoundType::Type);
        if (kind == SoundTypes.end() || kind->Sounds.empty())
            continue;
        // Scaling by the frame's length turns a rate per second into a chance for this frame. An
        // entry of 0.5, an hourly probability of 0.4 and a multiplier of 1 give 0.5 * 0.4 * 0.02 =
        // 0.004 in a frame of 0.02 seconds.
        if (entry.Probability * kind->CurrentTimeProbability() * SoundChanceMultiplier * FrameTime::Delta() > random.Value())
        {
            Autoryn::AudioSource& source = **slot;
            source.SetClip(kind->Sounds[RandomIndex(kind->Sounds)]);
            source.Pitch = random.Range(0.9f, 1.1f);
            source.Volume = random.Range(0.2f, 0.6f) * kind->VolumeMultiplier;
            source.Play();
            // The idle source is now taken, so a second hit in this frame would cut off the first.
            return;
        }
    }
}

void SoundManager::Follow(const Ref<GameSettings>& settings)
{
    // Otherwise an earlier settings object would go on switching the sound after a new one is
    // loaded.
    _settingsConnections.Clear();
    if (!settings)
        return;
    // The signals tell only of later changes, so the present values are applied by hand.
    SetSoundEnabled(settings->SoundEnabled());
    SetMusicEnabled(settings->MusicEnabled());
    _settingsConnections += settings->SoundEnabledChanged.Connect(this, &SoundManager::SetSoundEnabled);
    _settingsConnections += settings->MusicEnabledChanged.Connect(this, &SoundManager::SetMusicEnabled);
}

void SoundManager::OnGameStatusChanged(GameStatus status, GameStatus previous)
{
    // A pause counts as being in the game, so ambient sources are neither stopped nor muted by it.
    const auto isInGame = [](GameStatus value) { return value == GameStatus::Game || value == GameStatus::GamePause; };
    if (!isInGame(status))
        for (const auto& source : AmbientSources)
            source->Stop();
    SetMuteGameSound(!isInGame(status));

    if (status == GameStatus::MainMenu && _musicEnabled)
        PlayMusic(isInGame(previous) ? MusicDelayAfterGame : 0.0f);
    else
        StopMusic();
}

void SoundManager::OnGameEventAdded()
{
    // The signal carries no event, so the queue is asked for a zone change, and none means there
    // is nothing to do.
    const Ref<ZoneChangedEvent> change = GameEventSystem::Instance().EventQueue().PopEvent<ZoneChangedEvent>();
    if (!change)
        return;
    // Set first, so that a zone without an entry gets the default sounds. The loop does not break,
    // so the last entry of a name wins.
    _currentZoneSound = DefaultZoneSounds;
    for (const ZoneSound& zone : ZoneSounds)
        if (zone.ZoneName == change->Zone)
            _currentZoneSound = zone;
}

Routine SoundManager::PlayNextTrack(float seconds)
{
    co_await Wait::RealSeconds(seconds);
    // PlayMusic stops all of the component's routines, this one included, so nothing may be added
    // after the call.
    PlayMusic(0.0f);
}
}
