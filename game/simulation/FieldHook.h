#pragma once
// A component's listener on an event of the object one of its fields names (the board's eraser, the paper's
// pen, the exam's clock). Scene builders may set the field after the component was enabled, so the hook
// follows the field: Follow moves the listener to whatever the field names now, Drop takes it off.
#include "platform/engine/Object.h"

template <class Source>
class FieldHook {
public:
    template <class Event, class Owner, class Handler>
    void Follow(Source* source, Event Source::*event, Owner* owner, Handler handler) {
        if (source_.get() == source) return;
        Drop(event, owner, handler);
        if (!source) return;
        (source->*event).Add(owner, handler);
        source_ = source;
    }

    template <class Event, class Owner, class Handler>
    void Drop(Event Source::*event, Owner* owner, Handler handler) {
        if (Source* hooked = source_.get()) (hooked->*event).Remove(owner, handler);
        source_.reset();
    }

private:
    engine::Ref<Source> source_;
};
