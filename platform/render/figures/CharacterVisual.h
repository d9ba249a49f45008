#pragma once
// A character drawn from primitives — a box torso, a sphere head with hair, capsule arms and legs, shoes —
// with fewer segments the smaller it shows on screen (FigureDetail) and a shadow cast by coarse stand-ins,
// and posed from the Animator of its object (else of its children, else of its parents). Scene
// builders attach it to a character's root: the feet stand at the root's origin, the figure faces the
// root's +Z and is about 1.7 units tall at scale 1. The body follows the animator's parameters and state
// (see CharacterActivity), blends smoothly between postures, and takes the hands and head to the IK goals
// that the character's components set in OnAnimatorIK (the writing hand, the look at the paper).
//
// It is a Renderer: no child objects are made, so the character's hierarchy, colliders and queries stay as
// the scene built them.
//
// Posing is owed rather than done: LateUpdate only counts the frame's time, and the pose catches up when it
// is drawn or read. Drawn every frame it moves on frame by frame as the animator changes; a run that draws
// nothing (headless) never reads the animator for it.
#include <array>
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/render/Renderer.h"
#include "platform/render/figures/CharacterActivity.h"
#include "platform/render/figures/CharacterPose.h"
#include "platform/render/figures/FigureDetail.h"

namespace engine {

enum class HairStyle { Short, Long, Bun, Bald };

struct CharacterAppearance {
    Color skin{0.93f, 0.76f, 0.62f, 1.0f};
    Color hair{0.25f, 0.16f, 0.10f, 1.0f};
    Color shirt{0.30f, 0.48f, 0.75f, 1.0f};
    Color trousers{0.20f, 0.22f, 0.30f, 1.0f};
    Color shoes{0.12f, 0.10f, 0.09f, 1.0f};
    HairStyle hairStyle = HairStyle::Short;
    bool skirt = false;
    bool glasses = false;
    float height = 1.0f;  // multiplies the whole figure
    float build = 1.0f;   // multiplies widths

    // A varied look from a small palette, the same for the same index: skin tones, hair colours and styles,
    // shirt colours, skirts for some.
    static CharacterAppearance Variant(int index);
};

class CharacterVisual : public Renderer {
public:
    CharacterAppearance appearance;
    Ref<Animator> animator;  // found on first use when not set
    // A camera nearer than this to the figure's upright axis (scaled with the figure) does not draw it.
    static constexpr float kHideRadius = 0.6f;
    float poseSharpness = 10.0f;  // how quickly a new posture is reached (1/s)

    // The pose of this frame, in the figure's local space.
    const CharacterPose& pose();
    const CharacterActivity& activity();
    // Where a hand or the head is drawn, in world space (for tests and props).
    Vector3 rightHandPosition();
    Vector3 leftHandPosition();
    Vector3 headPosition();

    // Re-reads the animator and moves the pose on by `deltaSeconds`.
    void UpdatePose(float deltaSeconds);

    void OnEnable() override;
    void LateUpdate() override;
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;

private:
    enum Part {
        kTorso,
        kSkirt,
        kHead,
        kHair,
        kHairBack,
        kEyeLeft,
        kEyeRight,
        kUpperArmLeft,
        kForearmLeft,
        kHandLeft,
        kUpperArmRight,
        kForearmRight,
        kHandRight,
        kThighLeft,
        kShinLeft,
        kShoeLeft,
        kThighRight,
        kShinRight,
        kShoeRight,
        kPaper,
        kPupilLeft,
        kPupilRight,
        kBrowLeft,
        kBrowRight,
        kMouth,
        kNose,
        kPartCount
    };
    Animator* FindAnimator();
    // Moves the pose on by the frames counted since it was last brought up to date.
    void CatchUp();
    // The parts follow from the pose alone and only drawing and the hand and head positions read them, so
    // they are built on first read after the pose moved (a headless run never builds them).
    void EnsureParts() const;
    void BuildParts() const;
    // Eyes, brows, mouth and nose on the head's frame, in the expression the activity calls for.
    void BuildFace(const Matrix4x4& head) const;
    static bool IsFeature(int part);  // the face's parts: drawn only near, casting no shadow
    static bool CastsShadow(int part);
    // The radius of the head on this camera's screen, in pixels, seen from `distance`.
    float HeadPixels(const Camera& camera, float distance) const;
    void PoseArm(bool right, const Matrix4x4& spine, Matrix4x4& upper, Matrix4x4& fore, Matrix4x4& hand) const;

    CharacterPose pose_;
    CharacterActivity activity_;
    bool posed_ = false;
    bool poseOwed_ = false;  // frames have passed since the pose was last updated
    float owedSeconds_ = 0;  // their time
    float time_ = 0, walkPhase_ = 0;
    mutable bool partsStale_ = true;
    mutable std::array<Matrix4x4, kPartCount> local_{};  // part matrices in the figure's space
    mutable std::array<bool, kPartCount> visible_{};
    mutable std::array<Material, kPartCount> materials_{};
    mutable Material shadowMaterial_;
    FigureDetail::Level detail_ = FigureDetail::kFine;
    mutable Vector3 leftHand_{0}, rightHand_{0}, head_{0};
};

}  // namespace engine
