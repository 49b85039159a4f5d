#pragma once

// Small components that scenes put on their sound sources and on the listener.

#include "engine/audio/SoundEvent.h"
#include "engine/render/CameraPath.h"
#include "game/core/Engine.h"

/// Keeps its object at the point of a path that is nearest the camera, so that one source can sound for a whole river.
class ambientTrigger : public Component {
public:
    Ref<CameraPath> m_Path;
    CameraPath::Units m_postionUnits = CameraPath::Units::PathUnits;
    FIELDS(m_Path, m_postionUnits)

    void SetCartPosition(float DistanceAlongPath);

private:
    void OnStart() override;
    void Update() override;

    Ref<Object> player;
};

/// Turns the listener with the camera, wherever the listener stands.
class AudioListener3D : public Component {
private:
    void OnStart() override;
    void Update() override;

    Ref<Object> camera;
};

/// Deactivates its object if the client is connected when it starts.
class LocalSound : public Component {
private:
    void OnStart() override;
};

/// Deactivates its object, and so the sounds below it, on a server.
class DisableSoundTriggerOnServer : public Component {
private:
    void OnCreate() override;
};

/// Plays one-shot sounds for a scene, which should have only one.
class AudioManager : public Component {
public:
    /// The one created last.
    static Ref<AudioManager> Instance();

    void PlayOneShot(const EventReference& sound, Vec3 worldPosition);

private:
    void OnCreate() override;
};
