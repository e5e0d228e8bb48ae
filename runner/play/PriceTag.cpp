/*
 * Keeps the price as a number and turns it into label text on the way, so a reader gets the exact
 * value.
 */
#include "runner/play/PriceTag.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/render/TextMesh.h"
#include "meta/BigNumberConverter.h"

namespace Game {

void PriceTag::SetPrice(float price) {
    _price = price;
    if (priceTag) priceTag->text = Tools::BigNumberConverter::ConvertBigNumber(price, "$", "");
}

}  // namespace Game

MM_REFLECT(Game::PriceTag, "PriceTag") {
    type.Base<Engine::Component>().Field("priceTag", &Game::PriceTag::priceTag);
}
