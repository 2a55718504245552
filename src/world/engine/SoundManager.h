#pragma once

#include "economy/city/GameSounds.h"
#include "economy/core/GameInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicMaterial.h"

#include <map>

namespace Autoryn::Economy
{
class GameSettings;
}

namespace Autoryn::World
{
AUTORYN_ENUM(SoundTypeEnum, None, Birds, Dogs, Traffic);

/// Plays the menu's music, effects by name, the town's ambient sounds and the sounds of the player's vehicle.
class SoundManager final : public Component, public Economy::ISoundPlayer
{
public:
    AUTORYN_REFLECTED(SoundManager);

    using Clips = std::vector<Ref<AudioClip>>;

    /// One kind of ambient sound.
    struct SoundType
    {
        AUTORYN_REFLECTED(SoundType);

        /// It rises from the quietest hour to the busiest, and falls over the rest of the day.
        float ProbabilityAt(float hour) const;
        float CurrentTimeProbability() const;
        /// The hours from one time of day to the next time that it is the other.
        static float GetTimeDelta(float from, float to) { return to < from ? to - from + 24.0f : to - from; }

        SoundTypeEnum Type = SoundTypeEnum::None;
        float MaxActivityTime = 12.0f; // Hours
        float MinActivityTime = 0.0f;
        float MaxActivityProbability = 1.0f;
        float MinActivityProbability = 0.0f;
        float VolumeMultiplier = 1.0f;
        Clips Sounds;
    };
    struct SoundTypeProbability
    {
        AUTORYN_REFLECTED(SoundTypeProbability);

        SoundTypeEnum Type = SoundTypeEnum::None;
        float Probability = 1.0f; // Per second
    };
    struct ZoneSound
    {
        AUTORYN_REFLECTED(ZoneSound);

        std::string ZoneName;
        std::vector<SoundTypeProbability> Sounds;
    };
    struct CollisionMaterialSound
    {
        AUTORYN_REFLECTED(CollisionMaterialSound);

        Ref<PhysicMaterial> Material;
        Clips Sounds;
    };

    /// None when the scene has none. `Economy::GameSounds::Play` plays a named sound without asking.
    static Handle<SoundManager> Instance();

    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool enabled);
    bool SoundEnabled() const { return _soundEnabled; }
    void SetSoundEnabled(bool enabled);
    /// Of the ambient sounds.
    bool MuteGameSound() const { return _muteGameSound; }
    void SetMuteGameSound(bool mute);
    float EnginePitch() const { return EngineSource->Pitch; }
    void SetEnginePitch(float pitch) { EngineSource->Pitch = pitch; }

    /// Plays one track after another, never the same twice in a row.
    void PlayMusic(float delay);
    void StopMusic();

    void PlaySound(const std::string& name, float volume) override;
    void PlayClickSound(float volume) override { PlaySound("Click", volume); }
    /// At most once in the interval.
    void PlayBufferedSound(const std::string& name, float volume, float interval);
    void PlayBufferedSound(const std::string& name, float volume) override { PlayBufferedSound(name, volume, TimeBetweenSounds); }
    void PlayCollisionSound(const Ref<PhysicMaterial>& material, float volume);
    void PlayRandomAlarmSound(float volume);
    /// Call it in every frame of the skid: the sound swells.
    void PlayTiresSkidSound();
    void StopTiresSkidSound();
    std::vector<std::string> ManOuchSoundNames() const override;

    float SoundChanceMultiplier = 1.0f;
    float TimeBetweenSounds = 1.0f; // Seconds
    Clips MusicTracks;
    Clips Sounds; // Played by their names
    Clips DefaultCollisionSounds;
    Clips ManOuchSounds;
    Clips AlarmSounds;
    std::vector<CollisionMaterialSound> CollisionSounds;
    std::vector<SoundType> SoundTypes;
    std::vector<ZoneSound> ZoneSounds;
    ZoneSound DefaultZoneSounds;

    Handle<Autoryn::AudioSource> MusicSource;
    Handle<Autoryn::AudioSource> EngineSource;
    Handle<Autoryn::AudioSource> AudioSource; // For one-shot effects
    Handle<Autoryn::AudioSource> SkidAudio;
    std::vector<Handle<Autoryn::AudioSource>> AmbientSources;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Follow(const Ref<Economy::GameSettings>& settings);
    void OnGameStatusChanged(Economy::GameStatus status, Economy::GameStatus previous);
    void OnGameEventAdded();
    Routine PlayNextTrack(float seconds);

    std::map<std::string, Ref<AudioClip>> _soundsMap;
    std::map<std::string, double> _nextPossibleTime;
    std::map<const Clips*, int> _lastCollisionSounds;
    ZoneSound _currentZoneSound;
    Connections _connections;
    Connections _settingsConnections;
    float _defaultSkidAudioVolume = 1.0f;
    int _playingMusicIndex = -1;
    bool _musicEnabled = true;
    bool _soundEnabled = true;
    bool _muteGameSound = false;
};
}
