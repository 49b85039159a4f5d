/*
 * Places and silences the sound objects of a scene to suit the camera and the kind of program that
 * runs. The components work alone, but two of them share the search for the main camera's object.
 * The audio manager is reached through a service that remembers the last one made.
 */
#include "game/ui/sound/SceneSounds.h"

#include "engine/audio/SoundInstance.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/render/Camera.h"

// Content knows a component by its capital.
using AmbientTrigger = ambientTrigger;
REGISTER_COMPONENT(AmbientTrigger);
REGISTER_COMPONENT(AudioListener3D);
REGISTER_COMPONENT(LocalSound);
REGISTER_COMPONENT(DisableSoundTriggerOnServer);
REGISTER_COMPONENT(AudioManager);

namespace {

struct LastAudioManager {
    Ref<AudioManager> manager;
};

Ref<Object> MainCameraObject() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? Ref(camera->GetObject()) : nullptr;
}

}  // namespace

void ambientTrigger::OnStart() {
    // The world makes its camera a little after the scene has loaded.
    CallAfter("ReportMissingCamera", 10, [this] {
        // This only reports; Update goes on looking for the camera in each frame.
        if (!player)
            LogError("Player object not found. Please assign the tag \"Player\" to it.");
    });
}

void ambientTrigger::Update() {
    if (!player)
        player = MainCameraObject();
    if (player)
        SetCartPosition(m_Path->FindClosest(player->Position()));
}

void ambientTrigger::SetCartPosition(float DistanceAlongPath) {
    // Both calls below take this one value in the same units, so position and rotation belong to
    // the same point.
    const float position = m_Path->Standardize(DistanceAlongPath, m_postionUnits);
    GetObject().SetPose(m_Path->PositionAt(position, m_postionUnits), m_Path->OrientationAt(position, m_postionUnits));
}

void AudioListener3D::OnStart() {
    camera = MainCameraObject();
}

void AudioListener3D::Update() {
    if (camera)
        GetObject().SetRotation(camera->Rotation());
}

void LocalSound::OnStart() {
    // The server is ruled out first, so it never asks for the client service.
    const bool connected = !App().IsServer() && Service<NetworkClient>().State() == ConnectionState::Started;
    LogInfo("{}{}", std::string(42, '-'), connected ? "" : "222");
    if (connected)
        SetActive(false);
}

void DisableSoundTriggerOnServer::OnCreate() {
    if (App().IsServer())
        SetActive(false);
}

Ref<AudioManager> AudioManager::Instance() {
    return Service<LastAudioManager>().manager;
}

void AudioManager::OnCreate() {
    // Must come before the assignment, after which Instance is never empty. A second manager is
    // reported but still takes over.
    if (Instance())
        LogError("Found More than one Audio Manager in the scene.");
    Service<LastAudioManager>().manager = this;
}

void AudioManager::PlayOneShot(const EventReference& sound, Vec3 worldPosition) {
    // Without the namespace, the name would mean this method, which would call itself without end.
    engine::PlayOneShot(sound, worldPosition);
}
