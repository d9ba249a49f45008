/*
 * Turns an Animator's current state into a jointed figure of scaled meshes and hands it to the
 * renderer as draw calls. Time gathered by LateUpdate is spent by CatchUp, which runs UpdatePose
 * to read the activity, evaluate a target pose, add the IK goals and ease pose_ towards it.
 * UpdatePose marks the parts stale, and EnsureParts then rebuilds their matrices, visibility and
 * materials before a draw or a position query reads them. The order matters: pose first, then
 * parts, then the world matrix. Parts live in a figure space that the root transform and the
 * appearance's height and build carry into the world.
 */
#include "platform/render/figures/CharacterVisual.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include "platform/render/Camera.h"
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/figures/CharacterPoser.h"
#include "platform/render/figures/FigureDetail.h"

namespace engine {

namespace {

// Body measures at height 1, in the figure's units (metres for a 1.7 m adult).
constexpr float kShoulderWidth = 0.215f, kShoulderHeight = 0.45f;
// Joint-to-joint lengths, so an arm reaches at most 0.28 + 0.26 = 0.54 from shoulder to wrist.
constexpr float kUpperArm = 0.28f, kForearm = 0.26f;
constexpr float kHipWidth = 0.095f, kThigh = 0.44f, kShin = 0.42f;
constexpr float kNeckHeight = 0.52f;

const Mesh& BoxMesh() {
    static const std::shared_ptr<Mesh> m = Mesh::CreateBox();
    return *m;
}
// Every figure shares these meshes, instanced; FigureDetail picks a figure's set by the size of its head on
// screen. Far figures draw without a face.
constexpr float kFaceDistance = 9.0f;
// Beyond this distance the coarse meshes are used whatever the head's size on screen, even through
// a narrow field of view.
constexpr float kFarDistance = 16.0f;
constexpr float kHeadRadius = 0.125f;  // at height 1

// One set of meshes per detail level, grouped by how large the shapes appear rather than by body
// part, so several parts draw the same mesh.
struct DetailMeshes {
    std::shared_ptr<Mesh> sphere;   // head, hair
    std::shared_ptr<Mesh> torso;    // capsule
    std::shared_ptr<Mesh> limb;     // capsule: limbs are thin on screen
    std::shared_ptr<Mesh> small;    // sphere: hands, shoes, a bun
    std::shared_ptr<Mesh> feature;  // sphere: eyes, pupils and the nose, a few pixels across even close by
};
// Builds all the sets on the first call and keeps them for the rest of the run; callers may hold
// the reference and the raw mesh pointers. The level is used directly as the index, so the rows
// must stay in the order of FigureDetail::Level.
const DetailMeshes& MeshesFor(FigureDetail::Level level) {
    auto sphere = [](int segments, int rings) { return Mesh::CreateSphere(0.5f, segments, rings); };
    auto capsule = [](int segments, int rings) { return Mesh::CreateCapsule(0.5f, 2.0f, segments, rings); };
    static const DetailMeshes levels[] = {
        {sphere(14, 9), capsule(16, 6), capsule(10, 2), sphere(8, 5), sphere(6, 4)},
        {sphere(12, 7), capsule(12, 4), capsule(8, 2), sphere(6, 4), sphere(6, 4)},
        {sphere(8, 5), capsule(10, 2), capsule(6, 2), sphere(5, 3), sphere(5, 3)},
    };
    return levels[level];
}
const Mesh& CylinderMesh() {
    static const std::shared_ptr<Mesh> m = Mesh::CreateCylinder(0.5f, 2.0f, 12);
    return *m;
}

// These small helpers are multiplied from parent to child: in A * B, B acts inside A's frame.
// Swapping factors changes which joint a part turns about.
Matrix4x4 T(float x, float y, float z) {
    return glm::translate(Matrix4x4(1), Vector3(x, y, z));
}
Matrix4x4 S(float x, float y, float z) {
    return glm::scale(Matrix4x4(1), Vector3(x, y, z));
}
Matrix4x4 Rx(float deg) {
    return glm::mat4_cast(Quat::AngleAxis(deg, Vec::right));
}
Matrix4x4 Ry(float deg) {
    return glm::mat4_cast(Quat::AngleAxis(deg, Vec::up));
}
Matrix4x4 Rz(float deg) {
    return glm::mat4_cast(Quat::AngleAxis(deg, Vec::forward));
}
Vector3 Point(const Matrix4x4& m, float x = 0, float y = 0, float z = 0) {
    return Vector3(m * Vector4(x, y, z, 1));
}

// A capsule from `a` to `b` of the given radius (the unit capsule is 2 long and 1 wide along Y).
Matrix4x4 Segment(const Vector3& a, const Vector3& b, float radius) {
    // The capsule's 2-unit length is halved by the scale, so a limb 0.28 long with radius 0.055
    // gets the scale (0.11, 0.14, 0.11). Coinciding ends have no direction to turn to: they keep
    // the identity rotation and a tiny length, which avoids a division by zero and a flat matrix.
    Vector3 d = b - a;
    const float length = glm::length(d);
    const Quaternion q = length > 1e-6f ? glm::rotation(Vec::down, d / length) : Quat::identity();
    return glm::translate(Matrix4x4(1), (a + b) * 0.5f) * glm::mat4_cast(q) *
           S(radius * 2, std::max(length, 1e-4f) * 0.5f, radius * 2);
}

// Where the elbow goes for a hand at `target`: the two bones keep their lengths and the elbow leans towards
// `pole` (out and down from the shoulder).
Vector3 SolveElbow(const Vector3& shoulder, const Vector3& target, float upper, float fore, const Vector3& pole) {
    // Law of cosines on the triangle of shoulder, elbow and hand. With bones 0.28 and 0.26 and the
    // hand 0.4 away, cosA is 0.1708 / 0.224 = 0.76, so the elbow lies about 0.21 along the line to
    // the hand and 0.18 to the side.
    Vector3 toTarget = target - shoulder;
    float d = glm::length(toTarget);
    // A hand on the shoulder gives no direction to solve along, so the upper arm simply follows
    // the pole.
    if (d < 1e-5f) return shoulder + Vec::Normalized(pole) * upper;
    const Vector3 dir = toTarget / d;
    // Keeps the triangle closable: for these arms d stays between about 0.02 and 0.54. The
    // direction was taken before the clamp, so an arm that cannot reach still points at its
    // target.
    d = Mathf::Clamp(d, std::fabs(upper - fore) + 1e-4f, upper + fore - 1e-4f);
    const float cosA = Mathf::Clamp((upper * upper + d * d - fore * fore) / (2 * upper * d), -1.0f, 1.0f);
    // Only the part of the pole at right angles to the arm's line can bend the elbow. When the
    // pole runs along that line nothing is left of it, and straight down takes its place.
    Vector3 side = pole - dir * glm::dot(pole, dir);
    if (glm::length(side) < 1e-5f) side = Vec::down - dir * glm::dot(Vec::down, dir);
    side = Vec::Normalized(side);
    return shoulder + (dir * cosA + side * std::sqrt(std::max(0.0f, 1 - cosA * cosA))) * upper;
}

}  // namespace

// Picks each trait by remainder, with different multipliers so that skin, hair and shirt do not
// step through their palettes together. Index 3 gives skin 0, hair 3, shirt 3, trousers 1, short
// hair, glasses, no skirt and height 1.02; index 4 gives a skirt and a bun. Shoes and build keep
// their defaults.
CharacterAppearance CharacterAppearance::Variant(int index) {
    static const Color kSkins[] = {{0.96f, 0.80f, 0.66f, 1},
                                   {0.87f, 0.67f, 0.50f, 1},
                                   {0.70f, 0.50f, 0.36f, 1},
                                   {0.50f, 0.34f, 0.24f, 1},
                                   {0.98f, 0.86f, 0.74f, 1}};
    static const Color kHair[] = {{0.18f, 0.12f, 0.08f, 1},
                                  {0.45f, 0.28f, 0.14f, 1},
                                  {0.86f, 0.70f, 0.40f, 1},
                                  {0.08f, 0.07f, 0.07f, 1},
                                  {0.62f, 0.24f, 0.12f, 1}};
    static const Color kShirts[] = {{0.26f, 0.45f, 0.78f, 1}, {0.84f, 0.30f, 0.28f, 1}, {0.32f, 0.64f, 0.40f, 1},
                                    {0.95f, 0.78f, 0.25f, 1}, {0.55f, 0.36f, 0.70f, 1}, {0.92f, 0.92f, 0.90f, 1},
                                    {0.20f, 0.62f, 0.68f, 1}};
    static const Color kTrousers[] = {{0.18f, 0.20f, 0.30f, 1}, {0.30f, 0.28f, 0.26f, 1}, {0.16f, 0.26f, 0.42f, 1}};
    // A negative index gives the same look as its positive twin, and the remainders below need an
    // unsigned value to stay inside the palettes.
    const auto i = static_cast<size_t>(index < 0 ? -index : index);
    CharacterAppearance a;
    a.skin = kSkins[(i * 3 + 1) % std::size(kSkins)];
    a.hair = kHair[(i * 7 + 2) % std::size(kHair)];
    a.shirt = kShirts[i % std::size(kShirts)];
    a.trousers = kTrousers[(i / 2) % std::size(kTrousers)];
    a.skirt = i % 3 == 1;
    a.hairStyle =
        a.skirt ? (i % 2 ? HairStyle::Long : HairStyle::Bun) : (i % 5 == 4 ? HairStyle::Bald : HairStyle::Short);
    a.glasses = i % 4 == 3;
    a.height = 0.96f + 0.02f * static_cast<float>(i % 4);
    return a;
}

void CharacterVisual::OnEnable() {
    Renderer::OnEnable();
}

// Once found, the animator is kept in the public reference and the search is over. A failed search
// is not remembered, so it is repeated at each pose update, and an Animator added later is picked
// up.
Animator* CharacterVisual::FindAnimator() {
    if (Animator* a = animator.get()) return a;
    Animator* found = GetComponent<Animator>();
    if (!found) found = gameObject()->GetComponentInChildren<Animator>();
    if (!found) found = gameObject()->GetComponentInParent<Animator>();
    if (found) animator = found;
    return found;
}

void CharacterVisual::LateUpdate() {
    poseOwed_ = true;
    // Undrawn frames add up: three frames of 0.02 s become one update of 0.06 s at the next read.
    owedSeconds_ += Time::deltaTime();
}

// The first caller after a LateUpdate does the work, and later cameras or queries in that frame
// return at once. A figure read before its first LateUpdate is still posed, with no time passed.
void CharacterVisual::CatchUp() {
    if (!poseOwed_ && posed_) return;
    const float dt = owedSeconds_;
    poseOwed_ = false;
    owedSeconds_ = 0;
    UpdatePose(dt);
}

const CharacterPose& CharacterVisual::pose() {
    CatchUp();
    return pose_;
}
const CharacterActivity& CharacterVisual::activity() {
    CatchUp();
    return activity_;
}

void CharacterVisual::UpdatePose(float dt) {
    Animator* anim = FindAnimator();
    const float speed = anim ? anim->speed : 1.0f;
    // The animator's speed scales the figure's time as well. At speed 0 or below dt is 0, so the
    // stride phase stands still and the blend below moves by nothing.
    dt = std::max(0.0f, dt * speed);
    activity_ = anim ? CharacterActivity::FromAnimator(*anim) : CharacterActivity{};
    time_ += dt;
    // The phase is accumulated rather than computed from the total time, so a change of walking
    // speed alters the stride's pace without making the legs jump. At one cycle per second, 0.25 s
    // adds a quarter turn; the remainder keeps the value small over long runs.
    walkPhase_ = std::fmod(walkPhase_ + dt * CharacterPoser::StrideFrequency(activity_.forward) * 2.0f * Mathf::PI,
                           2.0f * Mathf::PI);
    CharacterPose target = CharacterPoser::Evaluate(activity_, walkPhase_, time_);

    // IK goals, carried into the figure's space.
    const Matrix4x4 toLocal =
        glm::inverse(transform()->localToWorldMatrix() *
                     S(appearance.height * appearance.build, appearance.height, appearance.height * appearance.build));
    if (anim) {
        const AnimatorIKGoals& ik = anim->ikGoals();
        const auto& left = ik[AvatarIKGoal::LeftHand];
        const auto& right = ik[AvatarIKGoal::RightHand];
        target.leftHandWeight = Mathf::Clamp01(left.positionWeight);
        target.rightHandWeight = Mathf::Clamp01(right.positionWeight);
        // The goals are world positions. toLocal inverts the same root and size scaling that
        // CollectDraws applies, so a goal put through it comes back to its own place when the hand
        // is drawn.
        target.leftHandTarget = Point(toLocal, left.position.x, left.position.y, left.position.z);
        target.rightHandTarget = Point(toLocal, right.position.x, right.position.y, right.position.z);
        const float look = Mathf::Clamp01(ik.lookAtWeight * ik.headWeight);
        if (look > 0) {
            const Vector3 at = Point(toLocal, ik.lookAtPosition.x, ik.lookAtPosition.y, ik.lookAtPosition.z);
            // The gaze starts 0.64 above the hips, 1.59 for a standing figure. The lean of the
            // spine is not counted in this point.
            const Vector3 neck(0, target.hipsHeight + kNeckHeight + 0.12f, target.hipsForward);
            const Vector3 d = at - neck;
            // The head turns on top of the spine, so the spine's share is taken off: something 50
            // degrees to the right, with the spine turned 20, needs 30 from the neck. The limit
            // stops the head at 70 degrees to either side.
            const float yaw = Mathf::Clamp(std::atan2(d.x, d.z) * Mathf::Rad2Deg - target.spineYaw, -70.0f, 70.0f);
            // Positive pitch looks down, hence the minus. A point 1 ahead and 0.5 below the gaze
            // asks for 26.6 degrees, or 16.6 if the spine already leans 10 forward.
            const float pitch = Mathf::Clamp(
                -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg - target.spinePitch, -45.0f, 55.0f);
            target.headYaw = Mathf::LerpUnclamped(target.headYaw, yaw, look);
            target.headPitch = Mathf::LerpUnclamped(target.headPitch, pitch, look);
        }
    }

    // The first pose is taken whole; otherwise a new figure would be seen morphing out of the
    // default posture, for instance standing up from nowhere into its seat.
    if (!posed_) {
        pose_ = target;
        posed_ = true;
    } else {
        // Exponential easing, so the result does not depend on the frame rate: at sharpness 10 a
        // step of 0.1 s covers 63% of the way to a steady target, and two steps of 0.05 s cover
        // the same. This is also why the time of skipped frames can be applied in one go.
        pose_ = CharacterPose::Blend(pose_, target, 1.0f - std::exp(-poseSharpness * dt));
    }
    partsStale_ = true;
}

// Since only UpdatePose sets the flag, changes to hair style, colours or the base material show
// once the pose has next moved on, not at once. It is const because it fills mutable caches.
void CharacterVisual::EnsureParts() const {
    if (!partsStale_) return;
    partsStale_ = false;
    BuildParts();
}

// Relies on the order of the Part enum: everything from kPupilLeft onwards counts as face. A new
// body part must be placed before it, or it will vanish at a distance and lose its shadow.
bool CharacterVisual::IsFeature(int part) {
    return part == kEyeLeft || part == kEyeRight || part >= kPupilLeft;
}

bool CharacterVisual::CastsShadow(int part) {
    // The rest are too small to cast a shadow worth its share of the shadow pass.
    return !IsFeature(part) && part != kHandLeft && part != kHandRight && part != kForearmLeft &&
           part != kForearmRight && part != kHairBack && part != kPaper;
}

void CharacterVisual::BuildFace(const Matrix4x4& head) const {
    // Expressions from what the figure does: a sideways glance when cheating, a moving mouth when talking,
    // a wide open smile when cheering and a flat mouth under sloping brows when disappointed.
    const CharacterActivity& act = activity_;
    // Disappointment arrives as a variation of cheering, so it is split off first; otherwise the
    // slumped figure would smile. The face reads the activity directly and changes at once, while
    // the limbs ease.
    const bool disappointed = act.cheering && act.cheerValue == 1;
    const bool cheering = act.cheering && !disappointed;
    // Swings between -0.004 and 0.020, so the pupils stay mostly towards the figure's right.
    const float glance = act.cheating ? 0.012f * std::sin(time_ * 2.5f) + 0.008f : 0.0f;
    const float talk = act.talking ? 0.5f + 0.5f * std::sin(time_ * 16.0f) : 0.0f;
    const float browLift = cheering ? 0.012f : act.cheating ? 0.006f : 0.0f;
    const float browTilt = disappointed ? 16.0f : act.cheating ? -8.0f : 0.0f;
    const float face = 0.126f;  // the head's front, where its features sit
    for (int e = 0; e < 2; ++e) {
        const float side = e == 0 ? -1.0f : 1.0f;
        const size_t eye = e == 0 ? kEyeLeft : kEyeRight;
        const size_t pupil = e == 0 ? kPupilLeft : kPupilRight;
        const size_t brow = e == 0 ? kBrowLeft : kBrowRight;
        local_[eye] = head * T(side * 0.047f, 0.17f, face - 0.006f) * S(0.045f, 0.05f, 0.03f);
        // The pupil's front lies at 0.139 and the eye's at 0.135, so the pupil shows just clear of
        // the white instead of being buried in it.
        local_[pupil] = head * T(side * 0.047f + glance, 0.168f, face + 0.007f) * S(0.024f, 0.028f, 0.012f);
        local_[brow] =
            head * T(side * 0.05f, 0.208f + browLift, face - 0.004f) * Rz(side * browTilt) * S(0.05f, 0.011f, 0.012f);
    }
    // Glasses reuse the eye parts: the left one becomes a single bar across the face and the right
    // one is hidden. The pupils are still drawn.
    if (appearance.glasses) {
        // The frames across both eyes; the eyes stay behind them.
        local_[kEyeLeft] = head * T(0, 0.172f, face + 0.006f) * S(0.17f, 0.012f, 0.01f);
        local_[kEyeRight] = head * T(0, 0.17f, face - 0.012f) * S(0.045f, 0.05f, 0.001f);
        visible_[kEyeRight] = false;
    }
    const float mouthWidth = cheering ? 0.07f : disappointed ? 0.04f : 0.05f;
    // Talking moves the height between 0.008 and 0.026. A cheering mouth stays open at 0.03 and
    // ignores the talk.
    const float mouthHeight = cheering ? 0.03f : 0.008f + 0.018f * talk;
    const float mouthY = disappointed ? 0.082f : 0.09f;
    local_[kMouth] = head * T(0, mouthY, face - 0.008f) * S(mouthWidth, mouthHeight, 0.012f);
    local_[kNose] = head * T(0, 0.13f, face + 0.004f) * S(0.03f, 0.04f, 0.03f);
}

void CharacterVisual::PoseArm(bool right, const Matrix4x4& spine, Matrix4x4& upper, Matrix4x4& fore,
                              Matrix4x4& hand) const {
    const float side = right ? 1.0f : -1.0f;
    const CharacterLimbPose& limb = right ? pose_.rightArm : pose_.leftArm;
    // The arm hangs along -Y and is turned by swing first, then by spread, in the spine's frame,
    // so it follows every lean and turn of the upper body. The side factor mirrors the spread, so
    // positive angles open both arms outward.
    const Matrix4x4 shoulderFrame =
        spine * T(side * kShoulderWidth, kShoulderHeight, 0) * Rz(side * limb.spread) * Rx(-limb.swing);
    const Matrix4x4 elbowFrame = shoulderFrame * T(0, -kUpperArm, 0) * Rx(-limb.bend);
    const Vector3 shoulder = Point(shoulderFrame);
    Vector3 elbow = Point(elbowFrame);
    Vector3 wrist = Point(elbowFrame, 0, -kForearm, 0);

    const float weight = right ? pose_.rightHandWeight : pose_.leftHandWeight;
    // The weight blends the wrist's position, not the angles: at 0.5 the wrist aims halfway
    // between the posed place and the goal. The elbow is then solved afresh for that point, with a
    // pole leading outwards, down and slightly back.
    if (weight > 1e-3f) {
        const Vector3 goal = right ? pose_.rightHandTarget : pose_.leftHandTarget;
        wrist = glm::mix(wrist, goal, weight);
        elbow = SolveElbow(shoulder, wrist, kUpperArm, kForearm, Vector3(side * 0.6f, -1.0f, -0.2f));
        // Keep the forearm its length even when the goal is out of reach.
        wrist = elbow + Vec::Normalized(wrist - elbow) * kForearm;
    }
    upper = Segment(shoulder, elbow, 0.055f);
    fore = Segment(elbow, wrist, 0.047f);
    const Vector3 along = Vec::Normalized(wrist - elbow);
    // The hand's centre lies 0.04 past the wrist, and this centre is what the hand position
    // queries report. It is not rotated with the forearm.
    hand = glm::translate(Matrix4x4(1), wrist + along * 0.04f) * S(0.085f, 0.1f, 0.085f);
}

void CharacterVisual::BuildParts() const {
    const CharacterAppearance& a = appearance;
    visible_.fill(true);
    // The legs hang from the pelvis and the upper body from the spine, so leaning or turning the
    // spine leaves the legs where they are.
    const Matrix4x4 pelvis = T(0, pose_.hipsHeight, pose_.hipsForward);
    const Matrix4x4 spine = pelvis * Ry(pose_.spineYaw) * Rz(-pose_.spineRoll) * Rx(pose_.spinePitch);
    // The torso is a capsule squashed front to back: rounded shoulders and waist.
    local_[kTorso] = spine * T(0, 0.27f, 0) * S(0.38f, 0.2f, 0.23f);
    local_[kSkirt] =
        a.skirt ? pelvis * T(0, -0.09f, 0) * S(0.4f, 0.13f, 0.3f) : pelvis * T(0, -0.02f, 0) * S(0.34f, 0.18f, 0.22f);

    const Matrix4x4 head = spine * T(0, kNeckHeight, 0) * Ry(pose_.headYaw) * Rx(pose_.headPitch) * Rz(-pose_.headRoll);
    local_[kHead] = head * T(0, 0.15f, 0.01f) * S(0.23f, 0.26f, 0.24f);
    // Matrices are filled in even for hidden parts; the visible flag alone decides whether they
    // are drawn.
    visible_[kHair] = a.hairStyle != HairStyle::Bald;
    local_[kHair] = head * T(0, 0.2f, -0.012f) * S(0.25f, 0.17f, 0.26f);
    visible_[kHairBack] = a.hairStyle == HairStyle::Long || a.hairStyle == HairStyle::Bun;
    local_[kHairBack] = a.hairStyle == HairStyle::Long ? head * T(0, 0.1f, -0.085f) * S(0.24f, 0.3f, 0.09f)
                                                       : head * T(0, 0.24f, -0.11f) * S(0.11f, 0.11f, 0.11f);
    BuildFace(head);
    head_ = Point(head, 0, 0.15f, 0);

    PoseArm(false, spine, local_[kUpperArmLeft], local_[kForearmLeft], local_[kHandLeft]);
    PoseArm(true, spine, local_[kUpperArmRight], local_[kForearmRight], local_[kHandRight]);
    // Read back from the hand matrices, so both arms must be posed before this, and the paper
    // below after it.
    leftHand_ = Point(local_[kHandLeft]);
    rightHand_ = Point(local_[kHandRight]);
    visible_[kPaper] = pose_.holdingPaper;
    // The sheet follows the hand's position only, staying level and square to the figure however
    // the arm turns.
    local_[kPaper] = glm::translate(Matrix4x4(1), rightHand_ + Vector3(0, 0.02f, 0.1f)) * S(0.21f, 0.006f, 0.28f);

    for (int leg = 0; leg < 2; ++leg) {
        const bool right = leg == 1;
        const float side = right ? 1.0f : -1.0f;
        const CharacterLimbPose& limb = right ? pose_.rightLeg : pose_.leftLeg;
        // Built like the arm, but the knee turns the opposite way to the elbow, so the shin folds
        // backward.
        const Matrix4x4 hip = pelvis * T(side * kHipWidth, -0.02f, 0) * Rz(side * limb.spread) * Rx(-limb.swing);
        const Matrix4x4 knee = hip * T(0, -kThigh, 0) * Rx(limb.bend);
        // The foot stays level with the ground whatever the leg does.
        const Vector3 ankle = Point(knee, 0, -kShin, 0);
        local_[right ? kThighRight : kThighLeft] = Segment(Point(hip), Point(knee), 0.075f);
        local_[right ? kShinRight : kShinLeft] = Segment(Point(knee), ankle, 0.062f);
        // With straight legs and the hips at 0.95, the ankle is at 0.95 - 0.02 - 0.44 - 0.42 =
        // 0.07. The shoe's centre is then at 0.04 and its underside at about the ground.
        local_[right ? kShoeRight : kShoeLeft] =
            glm::translate(Matrix4x4(1), ankle + Vector3(0, -0.03f, 0.05f)) * S(0.12f, 0.09f, 0.26f);
    }

    const Color eyes = a.glasses ? Color(0.12f, 0.12f, 0.14f, 1.0f) : Color(0.97f, 0.97f, 0.95f, 1.0f);
    const Color pupil(0.1f, 0.08f, 0.07f, 1.0f);
    const Color brows(a.hair.r * 0.7f, a.hair.g * 0.7f, a.hair.b * 0.7f, 1.0f);
    const Color mouth(0.55f, 0.2f, 0.2f, 1.0f);
    const Color nose(a.skin.r * 0.94f, a.skin.g * 0.86f, a.skin.b * 0.82f, 1.0f);
    const Color paper(0.97f, 0.97f, 0.94f, 1.0f);
    // One entry per Part, in the enum's order: inserting a part without its colour here shifts the
    // colours of those after it. With a skirt the shins take the skin colour, while the skirt and
    // thighs keep that of the trousers.
    const Color colours[kPartCount] = {a.shirt, a.trousers, a.skin,
                                       a.hair,  a.hair,     eyes,
                                       eyes,    a.shirt,    a.shirt,
                                       a.skin,  a.shirt,    a.shirt,
                                       a.skin,  a.trousers, a.skirt ? a.skin : a.trousers,
                                       a.shoes, a.trousers, a.skirt ? a.skin : a.trousers,
                                       a.shoes, paper,      pupil,
                                       pupil,   brows,      brows,
                                       mouth,   nose};
    for (int i = 0; i < kPartCount; ++i) {
        // Each part starts from the renderer's own material, so its other settings carry over and
        // only the colour and shadow flags differ.
        materials_[static_cast<size_t>(i)] = material;
        materials_[static_cast<size_t>(i)].color = colours[i];
        // The seen parts leave their shadows to coarse stand-ins (see CollectDraws), and their vertices lie
        // closer together than the shadow map's texels.
        materials_[static_cast<size_t>(i)].castShadows = false;
        materials_[static_cast<size_t>(i)].shadowsPerVertex = true;
    }
    // Copied from the base material rather than from a part, whose castShadows has just been
    // switched off.
    shadowMaterial_ = material;
    shadowMaterial_.shadowsOnly = true;
}

// Brings pose and parts up to date first, so it may run the whole update when called before the
// frame is drawn. The matrix must match the one in CollectDraws for the answer to lie on the drawn
// hand.
Vector3 CharacterVisual::rightHandPosition() {
    CatchUp();
    EnsureParts();
    return Vector3(transform()->localToWorldMatrix() *
                   S(appearance.height * appearance.build, appearance.height, appearance.height * appearance.build) *
                   Vector4(rightHand_, 1));
}
Vector3 CharacterVisual::leftHandPosition() {
    CatchUp();
    EnsureParts();
    return Vector3(transform()->localToWorldMatrix() *
                   S(appearance.height * appearance.build, appearance.height, appearance.height * appearance.build) *
                   Vector4(leftHand_, 1));
}
Vector3 CharacterVisual::headPosition() {
    CatchUp();
    EnsureParts();
    return Vector3(transform()->localToWorldMatrix() *
                   S(appearance.height * appearance.build, appearance.height, appearance.height * appearance.build) *
                   Vector4(head_, 1));
}

// A fixed box that depends on the height and the transform but not on the pose, so asking for it
// never triggers an update.
Bounds CharacterVisual::bounds() const {
    const float h = appearance.height;
    return Bounds(Vector3(0, 0.9f * h, 0), Vector3(1.0f, 1.9f, 1.0f) * h)
        .Transformed(transform()->localToWorldMatrix());
}

void CharacterVisual::CollectDraws(const Camera& camera, std::vector<DrawCall>& out) {
    // A camera inside the figure or right against it (a first-person view walking into someone) would show
    // the inside of a head or a body filling the screen: that camera leaves the figure out.
    const Vector3 eye = camera.transform()->position();
    const Vector3 feet = transform()->position();
    // An upright cylinder around the feet: at height 1 and build 1.2 its radius is 0.72. A slim
    // build does not shrink it below the plain radius.
    const float reach = kHideRadius * appearance.height * std::max(appearance.build, 1.0f);
    const float dx = eye.x - feet.x, dz = eye.z - feet.z;
    // Compares squares to avoid a root. A camera looking down from above twice the height still
    // draws the figure. Returning here leaves the pose owed, and its time waits for the next draw
    // or read.
    if (dx * dx + dz * dz < reach * reach && eye.y > feet.y && eye.y < feet.y + 2.0f * appearance.height) return;
    CatchUp();
    EnsureParts();
    const Matrix4x4 root =
        transform()->localToWorldMatrix() *
        S(appearance.height * appearance.build, appearance.height, appearance.height * appearance.build);
    const float distance = Vec::Distance(eye, feet);
    // The previous level goes in along with the new size, and the result is kept on the figure, so
    // all cameras share it. The far override on the next line is not stored.
    detail_ = FigureDetail::Choose(HeadPixels(camera, distance), detail_);
    const FigureDetail::Level level = distance > kFarDistance ? FigureDetail::kCoarse : detail_;
    const DetailMeshes& meshes = MeshesFor(level);
    const DetailMeshes& waist = MeshesFor(level == FigureDetail::kFine ? FigureDetail::kMedium : FigureDetail::kCoarse);
    // The shadow map's texels are a few centimetres wide: the coarsest shapes cast the same shadow.
    const DetailMeshes& shadow = MeshesFor(FigureDetail::kCoarse);
    for (int i = 0; i < kPartCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!visible_[k] || (IsFeature(i) && distance > kFaceDistance)) continue;
        // Limbs are the default; the switch names only the parts that use another shape.
        const Mesh* mesh = meshes.limb.get();
        const Mesh* shadowMesh = shadow.limb.get();
        switch (i) {
            case kTorso:
                mesh = meshes.torso.get();
                shadowMesh = shadow.torso.get();
                break;
            case kSkirt:
                // A skirtless waist hides mostly behind the torso and the thighs: the next level down serves it.
                mesh = appearance.skirt ? &CylinderMesh() : waist.sphere.get();
                shadowMesh = appearance.skirt ? &CylinderMesh() : shadow.sphere.get();
                break;
            case kPaper:
            case kBrowLeft:
            case kBrowRight:
            case kMouth:
                mesh = &BoxMesh();
                break;
            case kEyeLeft:
            case kEyeRight:
                mesh = appearance.glasses ? &BoxMesh() : meshes.feature.get();
                break;
            case kPupilLeft:
            case kPupilRight:
            case kNose:
                mesh = meshes.feature.get();
                break;
            case kHead:
            case kHair:
                mesh = meshes.sphere.get();
                shadowMesh = shadow.sphere.get();
                break;
            case kHairBack:
            case kHandLeft:
            case kHandRight:
            case kShoeLeft:
            case kShoeRight:
                mesh = meshes.small.get();
                shadowMesh = shadow.small.get();
                break;
            default:
                break;
        }
        const Matrix4x4 world = root * local_[k];
        // The draw call points at this figure's material and at shared meshes, so the figure must
        // outlive the list.
        out.push_back({mesh, world, &materials_[k]});
        if (material.castShadows && CastsShadow(i)) out.push_back({shadowMesh, world, &shadowMaterial_});
    }
}

// The head's radius divided by the visible height at that distance, times the pixel height. At 60
// degrees, 5 units away and 1080 pixels, the view is 5.77 high and the radius 23 pixels. An
// orthographic view ignores distance: size 5 gives 13.5. The lower limits prevent division by
// zero.
float CharacterVisual::HeadPixels(const Camera& camera, float distance) const {
    const auto height = static_cast<float>(camera.pixelHeight());
    const float radius = kHeadRadius * appearance.height;
    if (camera.orthographic) return radius * height / (2.0f * std::max(camera.orthographicSize, 1e-3f));
    const float halfView = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return radius * height / (2.0f * std::max(halfView * distance, 1e-3f));
}

}  // namespace engine
