/*
 * Keeps a number in a range, shows it through the anchors of the fill and handle, and sets it from
 * the pointer. Pointer events pass through UpdateDrag, which turns a position into a fraction from
 * 0 to 1, then through SetNormalizedValue to Set, where values are stored and listeners called.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // Accepts the bounds in either order, since minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    // Clamps again on reading, so a range changed after the last Set is respected.
    return ClampValue(value_);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float next = ClampValue(v);
    // Compares with the clamped old value, so setting the value already reported raises no event.
    const bool changed = next != value();
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(next);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it counts as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float v) {
    if (std::isnan(v)) return;
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(v)));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin(0), amax(1);
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reversed()) {
            // At a fraction of 0.25 a reversed fill spans anchors 0.75 to 1, a normal one 0 to
            // 0.25. A Filled image keeps the full rectangle and is cut by its fill amount instead.
            amin[a] = 1.0f - n;
        } else {
            amax[a] = n;
        }
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin(0), amax(1);
        // Equal anchors pin the handle to one point along the axis; across it, the anchors still
        // span 0 to 1.
        amin[a] = amax[a] = reversed() ? 1.0f - n : n;
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerButton::Left;
}

RectTransform* Slider::Area() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = Area();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(e.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = r.size()[a];
    if (size <= 0.0f) return;
    // With an area from -100 to 100, a pointer at 50 and no offset, this gives (50 + 100) / 200 =
    // 0.75.
    float n = Mathf::Clamp01((local[a] - offset_ - r.min()[a]) / size);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    offset_ = 0.0f;
    RectTransform* handle = handleRect.get();
    RectTransform* area = Area();
    Vector2 local;
    if (handle && area && handle->ContainsScreenPoint(e.position) && area->ScreenPointToLocalPoint(e.position, local)) {
        // Grabbed the handle: keep the grip point under the pointer instead of jumping to it.
        const Rect r = area->rect();
        const int a = axis();
        const float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
        // Distance from the value's point to the pointer. Pressing at 6 while the value sits at 0
        // stores 6, and UpdateDrag subtracts it, so the value holds until the pointer moves.
        offset_ = local[a] - (r.min()[a] + r.size()[a] * n);
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Without the threshold, even a small movement drags the slider.
    e.useDragThreshold = false;
}

}  // namespace engine
