#include "engine/physics2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/overrides.hpp"

namespace engine {

namespace {

enum class Kind : uint8_t { Enter = 1, Stay = 2, Exit = 4 };

void Call(Kind kind, TriggerHandler2D& h, Collider2D& other) {
  switch (kind) {
    case Kind::Enter: h.OnTriggerEnter2D(other); break;
    case Kind::Stay: h.OnTriggerStay2D(other); break;
    case Kind::Exit: h.OnTriggerExit2D(other); break;
  }
}

// Calls the handlers of self's object that have a body for this kind with other, while
// keepGoing() holds. Those there when the call began: a handler may add components to its own
// object. The list itself is only rebuilt by HandlersOf, which no handler reaches, so it is
// walked in place; passing over an empty callback changes nothing a handler can see.
template <class KeepGoing>
void Tell(const std::vector<TriggerListener>& handlers, Kind kind, CircleCollider2D& other,
          KeepGoing keepGoing) {
  const size_t n = handlers.size();
  for (size_t i = 0; i < n; ++i) {
    const TriggerListener& h = handlers[i];
    if (!(h.hears & uint8_t(kind))) continue;
    if (!keepGoing()) return;
    if (h.component->isActiveAndEnabled()) Call(kind, *h.handler, other);
  }
}

uint8_t Hears(TriggerHandler2D& h) {
  static TriggerHandler2D plain;
  return uint8_t((Overrides(h, plain, &TriggerHandler2D::OnTriggerEnter2D) ? uint8_t(Kind::Enter) : 0) |
                 (Overrides(h, plain, &TriggerHandler2D::OnTriggerStay2D) ? uint8_t(Kind::Stay) : 0) |
                 (Overrides(h, plain, &TriggerHandler2D::OnTriggerExit2D) ? uint8_t(Kind::Exit) : 0));
}

}  // namespace

// ---------------- colliders ----------------

void Collider2D::OnDisable() { ++activation_; }

float CircleCollider2D::EffectiveRadius() const {
  Vec3 s = transform().lossyScale();
  return std::max(radius, 0.0f) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec3 CircleCollider2D::WorldCenter() const { return transform().TransformPoint(offset); }

void CircleCollider2D::OnCreate() {
  gameObject().WatchComponents();  // its handlers are kept between the gather and the reports
  gameObject().world().Service<Physics2D>().Add(*this);
}

// ---------------- the step ----------------

Physics2D::Physics2D(World& world) : world_(world) {
  world.AddSystem(World::Phase::Physics, [this](World&) { Step(); });
}

void Physics2D::Add(CircleCollider2D& c) {
  c.lifeOrder_ = ++lives_;
  colliders_.push_back({c.id(), &c});
}

// The object's component list is versioned: any join or leave bumps it.
CircleCollider2D& Physics2D::HandlersOf(CircleCollider2D& c) {
  const GameObject& go = c.gameObject();
  if (go.componentsVersion() != c.handlersVersion_) {
    c.handlers_.clear();
    c.hears_ = 0;
    for (const auto& comp : go.components())
      if (auto* h = dynamic_cast<TriggerHandler2D*>(comp.get())) {
        c.handlers_.push_back({comp.get(), h, Hears(*h)});
        c.hears_ |= c.handlers_.back().hears;
      }
    c.handlersVersion_ = go.componentsVersion();
  }
  return c;
}

void Physics2D::Gather() {
  bodies_.clear();
  size_t keep = 0;
  for (const Entry& e : colliders_) {
    if (!world_.IsAliveId(e.id)) continue;
    const uint32_t entry = uint32_t(keep);
    Entry& kept = colliders_[keep++];
    kept = e;
    CircleCollider2D* c = kept.collider;
    if (!c->isActiveAndEnabled()) {
      kept.rank = kUnranked;
      continue;
    }
    Vec3 p = c->WorldCenter();
    float r = c->EffectiveRadius();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
      if (!c->warned_) log::Warning("collider on {} has no finite position or radius: it touches nothing", c->gameObject().name());
      c->warned_ = true;
      kept.rank = kUnranked;
      continue;
    }
    GameObject& go = c->gameObject();
    HandlersOf(*c);
    bodies_.push_back({p.x - r, p.x + r, p.y - r, p.y + r, p.x, p.y, r, c, kept.id, go.id(), c->lifeOrder_, c->activation_,
                       entry, c->isTrigger, !c->handlers_.empty(), c->hears_});
  }
  colliders_.resize(keep);
  gatheredChanges_ = world_.watchedComponentChanges();
}

// Sort and sweep along the axis the listening circles spread over most: only circles whose
// extents meet on that axis are tested. The sweep works on a compact copy, in order, for the cache's sake.
void Physics2D::FindOverlaps() {
  overlaps_.clear();
  const size_t n = bodies_.size();
  if (n < 2) return;
  // Only pairs with a listening side are looked at, so their spread picks the axis: a parked
  // crowd far off must not turn the sweep along the lanes of the path.
  double sx = 0, sy = 0, sxx = 0, syy = 0, listening = 0;
  for (const Body& b : bodies_)
    if (b.listens) {
      sx += b.x, sy += b.y, listening += 1;
      sxx += double(b.x) * b.x, syy += double(b.y) * b.y;
    }
  const bool alongX = listening == 0 || sxx - sx * sx / listening >= syy - sy * sy / listening;
  SortOrder(alongX);
  constexpr uint8_t kTrigger = 1, kListens = 2;
  Sweep& w = sweep_;
  for (auto* v : {&w.lo, &w.hi, &w.x, &w.y, &w.r}) v->resize(n);
  w.body.resize(n), w.object.resize(n), w.flags.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const auto& [lo, i] = order_[k];
    const Body& b = bodies_[i];
    w.lo[k] = lo, w.hi[k] = alongX ? b.maxX : b.maxY;
    w.x[k] = b.x, w.y[k] = b.y, w.r[k] = b.r;
    w.body[k] = i, w.object[k] = b.object;
    w.flags[k] = uint8_t((b.trigger ? kTrigger : 0) | (b.listens ? kListens : 0));
  }
  const float* __restrict lo = w.lo.data();
  const float* __restrict xs = w.x.data();
  const float* __restrict ys = w.y.data();
  const float* __restrict rs = w.r.data();
  const uint8_t* __restrict flags = w.flags.data();
  const uint32_t* body = w.body.data();
  const ObjectId* object = w.object.data();

  // A body nobody listens to skips ahead to the next one that listens: a parked crowd costs
  // next to nothing.
  nextListener_.assign(n + 1, uint32_t(n));
  for (size_t i = n; i-- > 1;) nextListener_[i - 1] = (flags[i] & kListens) ? uint32_t(i) : nextListener_[i];

  // Each candidate is written and kept only when it overlaps: no branch on the outcome, which
  // is hard to guess in a crowd.
  size_t count = 0;
  auto room = [&](size_t more) {
    if (found_.size() < count + more) found_.resize(std::max(2 * found_.size(), count + more));
  };
  auto keep = [&](size_t i, size_t j, bool hit) {
    found_[count] = {std::min(body[i], body[j]), std::max(body[i], body[j]), kNew};
    count += hit & (object[i] != object[j]);
  };
  for (size_t i = 0; i < n; ++i) {
    const float ax = xs[i], ay = ys[i], ar = rs[i], ahi = w.hi[i];
    const uint8_t af = flags[i];
    if (af & kListens) {
      size_t end = i + 1;
      while (end < n && lo[end] <= ahi) ++end;
      const size_t m = end - i - 1;
      if (w.hit.size() < m) w.hit.resize(std::max(2 * w.hit.size(), m));
      uint8_t* __restrict hit = w.hit.data();
      const float* __restrict bx = xs + i + 1;
      const float* __restrict by = ys + i + 1;
      const float* __restrict br = rs + i + 1;
      const uint8_t* __restrict bf = flags + i + 1;
      if (af & kTrigger) {  // every candidate of a trigger counts: a test of distances alone
        for (size_t k = 0; k < m; ++k) {
          const float dx = ax - bx[k], dy = ay - by[k], rr = ar + br[k];
          hit[k] = dx * dx + dy * dy <= rr * rr;
        }
      } else {
        for (size_t k = 0; k < m; ++k) {
          const float dx = ax - bx[k], dy = ay - by[k], rr = ar + br[k];
          hit[k] = uint8_t((bf[k] & kTrigger) != 0) & uint8_t(dx * dx + dy * dy <= rr * rr);
        }
      }
      room(m);
      for (size_t k = 0; k < m; ++k) keep(i, i + 1 + k, hit[k]);
    } else {
      for (size_t j = nextListener_[i]; j < n && lo[j] <= ahi; j = nextListener_[j]) {
        room(1);
        const float dx = ax - xs[j], dy = ay - ys[j], rr = ar + rs[j];
        keep(i, j, ((af | flags[j]) & kTrigger) && dx * dx + dy * dy <= rr * rr);
      }
    }
  }

  // Counting sort by the elder body, then by the younger within each: bodies are in the order
  // their colliders came to life.
  bucket_.assign(n + 1, 0);
  const Overlap* found = found_.data();
  for (size_t k = 0; k < count; ++k) ++bucket_[found[k].a + 1];
  for (size_t i = 1; i <= n; ++i) bucket_[i] += bucket_[i - 1];
  overlaps_.resize(count);
  for (size_t k = 0; k < count; ++k) overlaps_[bucket_[found[k].a]++] = found[k];
  for (size_t start = 0; start < overlaps_.size();) {
    size_t end = start + 1;
    while (end < overlaps_.size() && overlaps_[end].a == overlaps_[start].a) ++end;
    std::sort(overlaps_.begin() + long(start), overlaps_.begin() + long(end),
              [](const Overlap& l, const Overlap& r) { return l.b < r.b; });
    start = end;
  }
}

// order_ becomes the bodies by (extent start, body), the same order a full sort gives.
void Physics2D::SortOrder(bool alongX) {
  const size_t n = bodies_.size();
  auto key = [&](uint32_t i) { return std::pair<float, uint32_t>(alongX ? bodies_[i].minX : bodies_[i].minY, i); };
  order_.clear();
  if (alongX == lastAlongX_) {
    // Last step's order of those still here, then the newcomers.
    byRank_.assign(ranked_, kUnranked);
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
      Entry& e = colliders_[bodies_[i].entry];
      if (e.rank < ranked_ && byRank_[e.rank] == kUnranked)
        byRank_[e.rank] = i;
      else
        e.rank = kUnranked;
    }
    for (uint32_t i : byRank_)
      if (i != kUnranked) order_.push_back(key(i));
    for (uint32_t i = 0; i < uint32_t(n); ++i)
      if (colliders_[bodies_[i].entry].rank == kUnranked) order_.push_back(key(i));
    // Insertion sort while the order is nearly right; a shuffled one is sorted in full.
    size_t moves = 0;
    const size_t budget = 8 * n + 64;
    for (size_t k = 1; k < order_.size() && moves <= budget; ++k) {
      const auto item = order_[k];
      size_t j = k;
      for (; j > 0 && item < order_[j - 1]; --j) order_[j] = order_[j - 1];
      order_[j] = item;
      moves += k - j;
    }
    if (moves > budget) std::sort(order_.begin(), order_.end());
  } else {
    for (uint32_t i = 0; i < uint32_t(n); ++i) order_.push_back(key(i));
    std::sort(order_.begin(), order_.end());
  }
  lastAlongX_ = alongX;
  ranked_ = n;
  for (uint32_t k = 0; k < uint32_t(n); ++k) colliders_[bodies_[order_[k].second].entry].rank = k;
}

void Physics2D::Step() {
  deltaTime_ = world_.time().deltaTime;
  Gather();
  FindOverlaps();
  Report();
}

void Physics2D::Report() {
  // A contact goes on only while both sides are the same activation of the same colliders. Both
  // lists are in (lifeA, lifeB) order, so one merge pairs them and leaves the ended in order.
  ended_.clear();
  size_t k = 0;
  const size_t going = contacts_.size();
  for (Overlap& o : overlaps_) {
    const Body& ba = bodies_[o.a];
    const Body& bb = bodies_[o.b];
    for (; k < going && (contacts_[k].lifeA < ba.life || (contacts_[k].lifeA == ba.life && contacts_[k].lifeB < bb.life)); ++k)
      ended_.push_back(uint32_t(k));
    if (k < going && contacts_[k].lifeA == ba.life && contacts_[k].lifeB == bb.life) {
      const Contact& c = contacts_[k];
      if (c.activationA == ba.activation && c.activationB == bb.activation)
        o.going = uint32_t(k);
      else
        ended_.push_back(uint32_t(k));
      ++k;
    }
  }
  for (; k < going; ++k) ended_.push_back(uint32_t(k));

  for (uint32_t index : ended_) {
    const Contact c = contacts_[index];
    if (!world_.IsAliveId(c.idA) || !world_.IsAliveId(c.idB)) continue;  // nothing left to hand over
    auto listening = [this, &c](CircleCollider2D* self) {
      return [=, this] { return world_.IsAliveId(c.idA) && world_.IsAliveId(c.idB) && self->isActiveAndEnabled(); };
    };
    if (c.toldA) Tell(HandlersOf(*c.a).handlers_, Kind::Exit, *c.b, listening(c.a));
    if (c.toldB) Tell(HandlersOf(*c.b).handlers_, Kind::Exit, *c.a, listening(c.b));
  }

  nextContacts_.clear();
  for (const Overlap& o : overlaps_) {
    const Body& ba = bodies_[o.a];
    const Body& bb = bodies_[o.b];
    auto both = [&] { return Eligible(ba) && Eligible(bb); };
    CircleCollider2D& a = *ba.collider;
    CircleCollider2D& b = *bb.collider;
    if (o.going == kNew) {
      Contact c{&a, &b, ba.id, bb.id, ba.life, bb.life, ba.activation, bb.activation, false, false};
      if (both()) {
        Tell(ListenersNow(ba), Kind::Enter, b, both);
        c.toldA = true;
      }
      if (both()) {
        Tell(ListenersNow(bb), Kind::Enter, a, both);
        c.toldB = true;
      }
      if (c.toldA || c.toldB) nextContacts_.push_back(c);
    } else {
      const Contact& c = contacts_[o.going];
      nextContacts_.push_back(c);
      // Most handlers (shots) have no stay of their own: a stay nobody hears costs nothing.
      if (c.toldA && (HearsNow(ba) & uint8_t(Kind::Stay)) && both()) Tell(a.handlers_, Kind::Stay, b, both);
      if (c.toldB && (HearsNow(bb) & uint8_t(Kind::Stay)) && both()) Tell(b.handlers_, Kind::Stay, a, both);
    }
  }
  contacts_.swap(nextContacts_);
}

}  // namespace engine
