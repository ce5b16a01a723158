#pragma once
// Bullet's two-tree broadphase with new proxies put in by the batch.
//
// Bullet puts each proxy in its tree on its own and never rebalances the
// tree, so boxes added in the order they stand (a scene's props, row by row)
// grow one deep branch and a large scene loads in quadratic time; two steps
// later it moves the same proxies, one by one again, into its tree of fixed
// ones. Here new proxies wait until anything else reads or changes the
// broadphase (a query, a new bound, the removal of a proxy in a tree, a step),
// so a whole scene's worth goes in at once; one removed while it waits never
// enters a tree. The static objects of a batch go together, as one balanced
// branch, straight into the fixed tree; a large move of unmoved proxies into
// that tree is built the same way. Pairs are found in the order the objects
// were made, as Bullet finds them, and static objects going in are never
// tested against each other. Until then the pair cache lacks the pairs of the
// proxies that wait. Batches of a few hundred or fewer go in one by one as
// Bullet would have taken them, so small scenes keep its trees exactly.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

class StaticBatchBroadphase final : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // Puts the waiting proxies in.
    void flush();
    // New proxies not in a tree yet.
    std::size_t waiting() const { return count_; }

private:
    // Static objects as one branch of the fixed tree, the others one by one.
    void putInBatch(const std::vector<btDbvtProxy*>& batch);
    // The pairs of a proxy with those made before it, in the trees and in
    // the branch of static objects about to join the fixed tree.
    void findPairs(btDbvtProxy* proxy, const btDbvtNode* still = nullptr);
    // Moves the proxies left unmoved since two steps into the fixed tree, as
    // the next step would.
    void settleUnmoved();

    std::vector<btDbvtProxy*> waiting_; // in the order they were made; null once removed
    std::size_t count_ = 0;             // of those not removed
    int settledAt_ = -1;                // the step Bullet would have moved the last batch in
};

} // namespace engine
