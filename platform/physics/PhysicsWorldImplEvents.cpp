// Trigger and collision reports of PhysicsWorldImpl. After each step the touching collider pairs are read
// from Bullet's contact manifolds (triggers are contact-free objects, so their manifolds say exactly where
// they overlap), ordered by collider id, and compared with the previous step's pairs: new trigger pairs
// enter, vanished ones exit, new solid pairs enter and continuing ones stay. A collider that leaves the
// world drops out of the previous pairs silently, so disabling, deactivating or destroying reports no exit
// and the next enable counts as a fresh enter.
//
// The events are worked out in full before the first callback runs, so callbacks may move, enable,
// disable or destroy anything; every delivery checks that both colliders are still the registrations the
// event was made for, and only components that may receive callbacks get one.
#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// A trigger pair counts while the shapes truly overlap; a solid pair while Bullet keeps a contact within
// this small gap, so resting bodies do not flicker in and out of contact.
constexpr btScalar kTriggerSlop = 1e-4f;
constexpr btScalar kContactSlop = 0.01f;

bool KeyLess(uint64_t a1, uint64_t b1, bool t1, uint64_t a2, uint64_t b2, bool t2) {
    if (a1 != a2) return a1 < a2;
    if (b1 != b2) return b1 < b2;
    return t1 < t2;
}

}  // namespace

void PhysicsWorldImpl::PurgePairs(uint64_t id) {
    std::erase_if(previous_, [id](const PairRecord& p) { return p.idA == id || p.idB == id; });
}

void PhysicsWorldImpl::GatherContacts() {
    manifolds_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderProxy* c0 = Resolve(m->getBody0(), first.m_index0);
        ColliderProxy* c1 = Resolve(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        bool trigger = c0->trigger || c1->trigger;
        btScalar slop = trigger ? kTriggerSlop : kContactSlop;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= slop;
        if (!touching) continue;
        bool swapped = c0->id > c1->id;
        ColliderProxy* a = swapped ? c1 : c0;
        ColliderProxy* b = swapped ? c0 : c1;
        manifolds_.push_back({a->id, b->id, trigger, swapped, a, b, m});
    }
    std::sort(manifolds_.begin(), manifolds_.end(), [](const ManifoldRef& x, const ManifoldRef& y) {
        return KeyLess(x.idA, x.idB, x.trigger, y.idA, y.idB, y.trigger);
    });

    current_.clear();
    contacts_.clear();
    for (size_t i = 0; i < manifolds_.size();) {
        const ManifoldRef& head = manifolds_[i];
        PairRecord rec;
        rec.idA = head.idA;
        rec.idB = head.idB;
        rec.trigger = head.trigger;
        rec.a = head.a;
        rec.b = head.b;
        rec.first = static_cast<uint32_t>(contacts_.size());
        btScalar slop = head.trigger ? kTriggerSlop : kContactSlop;
        for (; i < manifolds_.size() && manifolds_[i].idA == rec.idA && manifolds_[i].idB == rec.idB &&
               manifolds_[i].trigger == rec.trigger;
             ++i) {
            const ManifoldRef& mr = manifolds_[i];
            for (int k = 0; k < mr.manifold->getNumContacts(); ++k) {
                const btManifoldPoint& p = mr.manifold->getContactPoint(k);
                if (p.getDistance() > slop) continue;
                ContactRecord c;
                // Bullet's normal points from its second object towards its first.
                if (!mr.swapped) {
                    c.pointA = ToGlm(p.getPositionWorldOnA());
                    c.pointB = ToGlm(p.getPositionWorldOnB());
                    c.normal = ToGlm(p.m_normalWorldOnB);
                } else {
                    c.pointA = ToGlm(p.getPositionWorldOnB());
                    c.pointB = ToGlm(p.getPositionWorldOnA());
                    c.normal = -ToGlm(p.m_normalWorldOnB);
                }
                c.distance = p.getDistance();
                contacts_.push_back(c);
            }
        }
        rec.count = static_cast<uint32_t>(contacts_.size()) - rec.first;
        current_.push_back(rec);
    }
}

void PhysicsWorldImpl::ComputeEvents() {
    events_.clear();
    auto velocity = [](const ColliderProxy* cp) { return cp->body ? ToGlm(cp->body->preStepVelocity) : Vector3(0); };
    auto make = [&](PhysicsEvent::Kind kind, const PairRecord& p) {
        PhysicsEvent e;
        e.kind = kind;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.idA = p.idA;
        e.idB = p.idB;
        e.first = p.first;
        e.count = p.count;
        if (kind == PhysicsEvent::CollisionEnter || kind == PhysicsEvent::CollisionStay) {
            e.velocityA = velocity(p.a);
            e.velocityB = velocity(p.b);
        }
        events_.push_back(std::move(e));
    };
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        bool takePrev, takeCur;
        if (i >= previous_.size()) {
            takePrev = false;
            takeCur = true;
        } else if (j >= current_.size()) {
            takePrev = true;
            takeCur = false;
        } else {
            const PairRecord& p = previous_[i];
            const PairRecord& c = current_[j];
            bool pl = KeyLess(p.idA, p.idB, p.trigger, c.idA, c.idB, c.trigger);
            bool cl = KeyLess(c.idA, c.idB, c.trigger, p.idA, p.idB, p.trigger);
            takePrev = !cl;
            takeCur = !pl;
        }
        if (takePrev && takeCur) {
            const PairRecord& c = current_[j];
            if (!c.trigger) make(PhysicsEvent::CollisionStay, c);
            ++i;
            ++j;
        } else if (takePrev) {
            const PairRecord& p = previous_[i];
            if (p.trigger) make(PhysicsEvent::TriggerExit, p);
            ++i;
        } else {
            const PairRecord& c = current_[j];
            make(c.trigger ? PhysicsEvent::TriggerEnter : PhysicsEvent::CollisionEnter, c);
            ++j;
        }
    }
    // The pairs of this step become the reference of the next; a collider removed by a callback below
    // drops out of it at once.
    previous_.swap(current_);
}

bool PhysicsWorldImpl::Live(const Ref<Collider>& c, uint64_t id) const {
    Collider* p = c.get();
    return p && p->proxy_ && p->proxy_->id == id;
}

void PhysicsWorldImpl::Deliver(const PhysicsEvent& e, bool forward) {
    const Ref<Collider>& selfRef = forward ? e.a : e.b;
    const Ref<Collider>& otherRef = forward ? e.b : e.a;
    uint64_t selfId = forward ? e.idA : e.idB;
    uint64_t otherId = forward ? e.idB : e.idA;
    if (!Live(selfRef, selfId) || !Live(otherRef, otherId)) return;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();

    Collision collision;
    bool isCollision = e.kind == PhysicsEvent::CollisionEnter || e.kind == PhysicsEvent::CollisionStay;
    if (isCollision) {
        contactScratch_.clear();
        for (uint32_t k = e.first; k < e.first + e.count; ++k) {
            const ContactRecord& r = contacts_[k];
            ContactPoint cp;
            cp.point = (r.pointA + r.pointB) * 0.5f;
            cp.normal = forward ? r.normal : -r.normal;
            cp.separation = r.distance;
            cp.thisCollider = self;
            cp.otherCollider = other;
            contactScratch_.push_back(cp);
        }
        Rigidbody* otherBody = other->proxy_->body ? other->proxy_->body->rb : nullptr;
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.transform = otherBody ? otherBody->transform() : other->transform();
        collision.gameObject = other->gameObject();
        collision.relativeVelocity = forward ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        collision.contacts = contactScratch_;
    }

    // Returns false once either collider is gone, which ends the delivery.
    auto sendTo = [&](GameObject* go) {
        for (size_t i = 0;; ++i) {
            if (!Live(selfRef, selfId) || !Live(otherRef, otherId)) return false;
            const auto& components = go->components();
            if (i >= components.size()) return true;
            Component* c = components[i].get();
            if (!c->ReceivesCallbacks()) continue;
            switch (e.kind) {
                case PhysicsEvent::TriggerEnter:
                    c->OnTriggerEnter(*other);
                    break;
                case PhysicsEvent::TriggerExit:
                    c->OnTriggerExit(*other);
                    break;
                case PhysicsEvent::CollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
                case PhysicsEvent::CollisionStay:
                    c->OnCollisionStay(collision);
                    break;
            }
        }
    };
    GameObject* own = self->gameObject();
    if (!sendTo(own)) return;
    // The body's object hears about its colliders' contacts too.
    BodyProxy* bp = self->proxy_->body;
    if (bp && bp->rb->gameObject() != own) sendTo(bp->rb->gameObject());
}

void PhysicsWorldImpl::DispatchEvents() {
    for (size_t k = 0; k < events_.size(); ++k) {
        const PhysicsEvent& e = events_[k];
        Deliver(e, true);
        Deliver(e, false);
    }
    events_.clear();
}

}  // namespace engine
