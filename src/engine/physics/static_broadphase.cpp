#include "engine/physics/static_broadphase.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

namespace {

// Fewer proxies than this go in, and move to the fixed tree, one by one as
// Bullet puts them: cheap at that size, and the fixed tree's layout decides
// which pair a moving body meets first, so small scenes keep the contacts
// they have always had.
constexpr std::size_t kSmallBatch = 256;

// Bullet marks a kinematic body without mass static too, but that one moves.
bool isStatic(const btBroadphaseProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o && o->isStaticObject() && !o->isKinematicObject();
}

void prepend(btDbvtProxy* p, btDbvtProxy*& list) {
    p->links[0] = nullptr;
    p->links[1] = list;
    if (list) list->links[0] = p;
    list = p;
}

void unlink(btDbvtProxy* p, btDbvtProxy*& list) {
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        list = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
}

btDbvtVolume boundsOf(const btDbvtProxy* p) { return btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax); }

btDbvtVolume merged(const btDbvtVolume& a, const btDbvtVolume& b) {
    btVector3 lo = a.Mins(), hi = a.Maxs();
    lo.setMin(b.Mins());
    hi.setMax(b.Maxs());
    return btDbvtVolume::FromMM(lo, hi);
}

// Nodes as btDbvt makes and frees them.
btDbvtNode* newNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    return node;
}

struct Item {
    btVector3 centre; // twice the centre, as only compared
    btDbvtProxy* proxy;
    int id; // the proxy's, kept beside the centre for ties
};

// Halves split at the median centre along their longest spread, down to
// single leaves: every branch as deep as the others, give or take one. Ties
// go by proxy id, so the tree is the same with any standard library.
btDbvtNode* build(Item* begin, Item* end, btDbvtNode* parent) {
    btDbvtNode* node = newNode(parent);
    if (end - begin == 1) {
        node->volume = boundsOf(begin->proxy);
        node->data = begin->proxy;
        begin->proxy->leaf = node;
        return node;
    }
    btVector3 lo = begin->centre, hi = lo;
    for (const Item* i = begin + 1; i != end; ++i) {
        lo.setMin(i->centre);
        hi.setMax(i->centre);
    }
    const int axis = (hi - lo).maxAxis();
    Item* mid = begin + (end - begin) / 2;
    std::nth_element(begin, mid, end, [axis](const Item& a, const Item& b) {
        return a.centre[axis] < b.centre[axis] || (a.centre[axis] == b.centre[axis] && a.id < b.id);
    });
    node->childs[0] = build(begin, mid, node);
    node->childs[1] = build(mid, end, node);
    node->volume = merged(node->childs[0]->volume, node->childs[1]->volume);
    return node;
}

// The proxies' leaves as one balanced branch.
btDbvtNode* branchOf(const std::vector<btDbvtProxy*>& proxies) {
    std::vector<Item> items;
    items.reserve(proxies.size());
    for (btDbvtProxy* p : proxies)
        items.push_back({p->m_aabbMin + p->m_aabbMax, p, p->m_uniqueId});
    return build(items.data(), items.data() + items.size(), nullptr);
}

// Puts a branch of `leaves` beside what the tree holds.
void graft(btDbvt& tree, btDbvtNode* branch, std::size_t leaves) {
    tree.m_leaves += static_cast<int>(leaves);
    if (!tree.m_root) {
        tree.m_root = branch;
        return;
    }
    btDbvtNode* top = newNode(nullptr);
    top->childs[0] = tree.m_root;
    top->childs[1] = branch;
    top->volume = merged(tree.m_root->volume, branch->volume);
    tree.m_root->parent = branch->parent = top;
    tree.m_root = top;
}

// A proxy against what is in the trees: what was made before it, static
// objects never against each other. Bullet's own order of the two proxies.
struct EarlierPairs : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    btDbvtProxy* proxy = nullptr;
    bool still = false;
    explicit EarlierPairs(btDbvtBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other->m_uniqueId >= proxy->m_uniqueId || (still && isStatic(other))) return;
        broadphase.m_paircache->addOverlappingPair(other, proxy);
        ++broadphase.m_newpairs;
    }
};

} // namespace

btBroadphaseProxy* StaticBatchBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                      void* userPtr, int group, int mask, btDispatcher*) {
    // Made as Bullet makes it, its id and stage included; only the tree waits.
    auto* proxy =
        new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    prepend(proxy, m_stageRoots[m_stageCurrent]);
    waiting_.push_back(proxy);
    ++count_;
    return proxy;
}

void StaticBatchBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->leaf) {
        // Its pairs with the waiting ones are found while its object is still there.
        flush();
        return btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    // Mostly the one made last: a collider that moves into the body just made.
    const auto at = std::find(waiting_.rbegin(), waiting_.rend(), p);
    *at = nullptr;
    --count_;
    unlink(p, m_stageRoots[p->stage]);
    btAlignedFree(p);
    m_needcleanup = true;
}

void StaticBatchBroadphase::flush() {
    if (waiting_.empty()) return;
    std::vector<btDbvtProxy*> batch;
    batch.reserve(count_);
    for (btDbvtProxy* p : waiting_)
        if (p) batch.push_back(p);
    waiting_.clear();
    count_ = 0;
    if (batch.size() >= kSmallBatch) return putInBatch(batch);
    // Bullet's own way, and its tree: each in turn, then its pairs.
    for (btDbvtProxy* p : batch) {
        p->leaf = m_sets[DYNAMIC_SET].insert(boundsOf(p), p);
        findPairs(p);
    }
}

void StaticBatchBroadphase::findPairs(btDbvtProxy* proxy, const btDbvtNode* still) {
    if (m_deferedcollide) return;
    EarlierPairs pairs(*this);
    pairs.proxy = proxy;
    pairs.still = isStatic(proxy);
    const btDbvtVolume bounds = boundsOf(proxy);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, bounds, pairs);
    m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, bounds, pairs);
    if (still && !pairs.still) m_sets[FIXED_SET].collideTV(still, bounds, pairs);
}

void StaticBatchBroadphase::putInBatch(const std::vector<btDbvtProxy*>& batch) {
    // Static objects straight into the fixed tree, where Bullet would move
    // them two steps on; only what moves looks through their branch.
    std::vector<btDbvtProxy*> still;
    for (btDbvtProxy* p : batch)
        if (isStatic(p)) {
            unlink(p, m_stageRoots[p->stage]);
            p->stage = STAGECOUNT;
            prepend(p, m_stageRoots[STAGECOUNT]);
            still.push_back(p);
        }
    btDbvtNode* branch = still.empty() ? nullptr : branchOf(still);
    for (btDbvtProxy* p : batch) {
        if (!p->leaf) p->leaf = m_sets[DYNAMIC_SET].insert(boundsOf(p), p);
        findPairs(p, branch);
    }
    if (!branch) return;
    graft(m_sets[FIXED_SET], branch, still.size());
    settledAt_ = m_pid + 1;
}

void StaticBatchBroadphase::settleUnmoved() {
    // The step in which Bullet would have moved the last large batch looks
    // for pairs come apart, as that move would.
    if (m_pid == settledAt_) m_needcleanup = true;
    const int next = (m_stageCurrent + 1) % STAGECOUNT;
    std::size_t count = 0;
    for (const btDbvtProxy* p = m_stageRoots[next]; p && count < kSmallBatch; p = p->links[1])
        ++count;
    if (count < kSmallBatch) return;
    std::vector<btDbvtProxy*> unmoved;
    for (btDbvtProxy* p = m_stageRoots[next]; p; p = p->links[1])
        unmoved.push_back(p);
    m_stageRoots[next] = nullptr;
    for (btDbvtProxy* p : unmoved) {
        m_sets[DYNAMIC_SET].remove(p->leaf);
        p->stage = STAGECOUNT;
        prepend(p, m_stageRoots[STAGECOUNT]);
    }
    graft(m_sets[FIXED_SET], branchOf(unmoved), unmoved.size());
    // What Bullet's own move sets: the fixed tree is tidied over the next
    // steps, and pairs that no longer overlap are looked for.
    m_fixedleft = m_sets[FIXED_SET].m_leaves;
    m_needcleanup = true;
}

void StaticBatchBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    flush();
    settleUnmoved();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void StaticBatchBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher* dispatcher) {
    flush();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void StaticBatchBroadphase::rayTest(const btVector3& from, const btVector3& to,
                                    btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) {
    flush();
    btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
}

void StaticBatchBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                     btBroadphaseAabbCallback& callback) {
    flush();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void StaticBatchBroadphase::resetPool(btDispatcher* dispatcher) {
    flush();
    btDbvtBroadphase::resetPool(dispatcher);
}

} // namespace engine
