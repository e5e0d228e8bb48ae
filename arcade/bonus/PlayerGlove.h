#pragma once
// The glove bonus item: a larger carried pile for a while (the pile reacts to ActivateBonus).

#include "arcade/bonus/BonusItemBase.h"

namespace ArcadeIdle::Scripts::BonusItems {

class PlayerGlove : public BonusItemBase {};

}  // namespace ArcadeIdle::Scripts::BonusItems
