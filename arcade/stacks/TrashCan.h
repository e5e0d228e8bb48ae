#pragma once
// The bin: a drop pad whose pile accepts every kind but money.

#include "arcade/stacks/StackCollectArea.h"

namespace ArcadeIdle::Scripts::Stack {

class TrashCan : public StackCollectArea {
public:
    /// The pad wiring, then the bin's kinds: every kind in order, Money removed.
    void Awake() override;
};

}  // namespace ArcadeIdle::Scripts::Stack
