#pragma once
// Bullet's two-tree broadphase with static objects put in by the batch.
//
// Bullet puts each proxy in its tree on its own and never rebalances the
// tree, so boxes added in the order they stand (a scene's props, row by row)
// grow one deep branch and a large scene loads in quadratic time; two steps
// later it moves the same proxies, one by one again, into its tree of fixed
// ones. Here a static object waits until anything else reads or changes the
// broadphase (a moving object added, a query, a step), and the waiting ones go
// together, as one balanced branch, straight into the fixed tree; a large
// move of unmoved proxies into that tree is built the same way. Their pairs
// with what moves are found in the order they were made, as Bullet finds them,
// and static objects are never tested against each other. Batches of a few
// hundred or fewer go Bullet's own way, so small scenes keep its trees
// exactly.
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
    btOverlappingPairCache* getOverlappingPairCache() override;
    void resetPool(btDispatcher* dispatcher) override;

    // Puts the waiting static objects in.
    void flush();
    std::size_t waiting() const { return waiting_.size(); }

private:
    // Moves the proxies left unmoved since two steps into the fixed tree, as
    // the next step would.
    void settleUnmoved();

    std::vector<btDbvtProxy*> waiting_; // in the order they were made
    int settledAt_ = -1;                // the step Bullet would have moved the last batch in
};

} // namespace engine
