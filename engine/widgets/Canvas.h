#pragma once

#include "engine/widgets/core/WidgetPart.h"

namespace engine {

class Camera;

/// Shows the widgets under it, on the screen or in the world. On the screen it is scaled so that the
/// reference size always fits; a wider or taller screen gives more room. Disabling it hides the widgets
/// and leaves their objects active. Inside another canvas it only hides and reorders.
class Canvas : public WidgetPart {
public:
    static inline const Vec2 DefaultReference{1920, 1080};

    /// Higher is in front. A canvas inside another adds its own to that one's. A world canvas below 0 lies under the
    /// world's sprites and particles of order 0 and above, such as a name written on a map under the marks upon it.
    int order = 0;
    Vec2 reference = DefaultReference;

    /// Stands at its object's place, as large as its widget or its content. It takes no pointer.
    bool inWorld = false;
    float unitsPerMetre = 100;
    bool faceCamera = true;
    /// Not hidden by what stands in front of it.
    bool onTop = false;
    /// Metres before the camera within which it is drawn (`WithinDrawDistance`).
    float drawDistance = 60;
    /// Metres before the camera beyond which it grows with the depth, keeping the size on the screen that it has
    /// there, so that a name stays readable from afar. 0 never grows.
    float growBeyond = 0;
    /// Metres before the camera within which it shrinks with the depth, keeping the size on the screen that it has
    /// there, so that a name right before the eyes does not cover the controls. 0 never shrinks.
    float shrinkWithin = 0;

    FIELDS(order, reference, inWorld, unitsPerMetre, faceCamera, onTop, drawDistance, growBeyond, shrinkWithin)

    void OnEnable() override;
    void DescribeLook(Fingerprint& fingerprint) const override;
    void Style(Appearance& appearance) const override { appearance.order += order; }
    /// How much larger than its own size a world canvas is drawn, seen from `metres` away.
    float GrowthAt(float metres) const;
    /// How much larger than its own size it is drawn by the camera on `eye`. The picture draws it by its depth before
    /// the eye, not its distance, so that one which keeps its size keeps it across the picture as in its middle.
    float GrowthSeenFrom(const Object& eye) const;
    /// Whether a world canvas is near enough to the camera to be drawn: within its draw distance of depth before the
    /// eye, as the picture draws, so that one by a side of the picture is drawn as far off as one in its middle. An
    /// orthographic view draws it at any depth.
    bool WithinDrawDistance(const Camera& camera) const;

private:
    float DepthBefore(const Object& eye) const;

    bool registered = false;
};

/// The sum of the orders of the canvases on and around an object, which is the order its widgets are drawn and
/// pressed in.
int OrderOf(const Object& object);

/// Fades, disables or lets pointers through everything under it. At alpha 0 it takes no pointer.
class CanvasGroup : public WidgetPart {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;

    FIELDS(alpha, interactable, blocksPointer)

    void DescribeLook(Fingerprint& fingerprint) const override { fingerprint.Add(alpha, interactable, blocksPointer); }
    void Style(Appearance& appearance) const override;
};

/// Hides whatever of its children lies outside its rectangle.
class Mask : public WidgetPart {
public:
    void Style(Appearance& appearance) const override;
};

}  // namespace engine
