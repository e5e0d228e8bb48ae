/*
 * Keeps a chosen option index in step with a caption, and builds a pop-up list from plain UI
 * objects whenever the dropdown is opened. Show creates a full-screen blocker and a scrolling list
 * under the root canvas, with one button per option, and keeps references to both parts. A click
 * on a row goes through Choose, which sets the value and then closes the list; a click on the
 * blocker only closes it. Hide destroys both parts, so nothing of the list is reused and the next
 * opening reads the options and colours again.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

MM_REFLECT(Engine::UI::Dropdown::OptionData, "DropdownOption") {
    using T = Engine::UI::Dropdown::OptionData;
    type.Field("text", &T::text);
    // The sprite field is appended to the type's field list by hand, since it comes ready-made
    // from SpriteField and not from a plain member pointer.
    type.Info().fields.push_back(Engine::UI::Detail::SpriteField<T>("image", &T::image));
}

namespace Engine::UI {
MM_JSON_VIA_REFLECTION(Dropdown::OptionData)
}

MM_REFLECT(Engine::UI::Dropdown, "Dropdown") {
    using T = Engine::UI::Dropdown;
    type.Base<Engine::UI::Selectable>()
        .Field("options", &T::options)
        .Field("value", &T::value)
        .Field("captionText", &T::captionText)
        .Field("captionImage", &T::captionImage)
        .Field("itemHeight", &T::itemHeight)
        .Field("listMaxHeight", &T::listMaxHeight)
        .Field("itemFontSize", &T::itemFontSize)
        .Field("listColor", &T::listColor)
        .Field("listFrameWidth", &T::listFrameWidth)
        .Field("listFrameColor", &T::listFrameColor)
        .Field("itemColor", &T::itemColor)
        .Field("itemSelectedColor", &T::itemSelectedColor)
        .Field("itemTextColor", &T::itemTextColor);
}

namespace Engine::UI {
namespace {

// Sort offsets of the open list and its blocker above the dropdown's root canvas.
constexpr int kListSortOffset = 30000;

GameObject* MakeChild(World& world, const std::string& name, Transform* parent) {
    GameObject* go = world.CreateGameObject(name, parent);
    RectTransform::Of(*go);
    return go;
}

}  // namespace

// Returns -1 for an empty option list, which also keeps std::clamp from being called with an upper
// bound below its lower one.
int Dropdown::Clamp(int index) const {
    if (options.empty()) return -1;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    const int next = Clamp(index);
    // Setting the current value again refreshes the caption but raises no event. The comparison
    // uses the clamped index, so with three options and value 2, SetValue(9) also stays silent.
    if (next == value) {
        RefreshShownValue();
        return;
    }
    value = next;
    RefreshShownValue();
    onValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the value without raising onValueChanged. With value back at 0, options added afterwards
// show their first entry in the caption.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps for display only and leaves `value` alone: value 5 with three options shows option 2.
    // A negative value shows an empty caption even when options exist.
    const int shown = options.empty() || value < 0 ? -1 : Clamp(value);
    if (Text* t = captionText.Get())
        t->text = shown >= 0 ? options[static_cast<size_t>(shown)].text : std::string();
    if (Image* img = captionImage.Get()) {
        img->sprite = shown >= 0 ? options[static_cast<size_t>(shown)].image : nullptr;
        // An option without a sprite switches the caption image off; a later one with a sprite
        // switches it back on.
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::Rebuild() {
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !IsInteractable()) return;
    Canvas* near = nullptr;
    for (const Transform* t = transform; t && !near; t = t->Parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>(); c && c->Enabled()) near = c;
    if (!near) {
        Log::Error("Dropdown '", gameObject->Path(), "': not under a canvas, cannot open its list");
        return;
    }
    // The list hangs off the topmost canvas, not the dropdown, so its place in the tree does not
    // depend on the objects in between.
    Canvas* root = near->RootCanvas();
    World& world = GetWorld();
    RectTransform* self = RectTransform::Of(*gameObject);
    RectTransform* rootRect = RectTransform::Of(*root->gameObject);

    // Where the dropdown is, in the root canvas's units.
    glm::vec3 corners[4];
    self->GetWorldCorners(corners);
    const glm::vec2 bottomLeft(root->transform->InverseTransformPoint(corners[0]));
    const glm::vec2 topRight(root->transform->InverseTransformPoint(corners[2]));
    const float width = topRight.x - bottomLeft.x;
    const float contentHeight = itemHeight * static_cast<float>(options.size());
    // Caps the list at listMaxHeight but never below one row: ten rows of 80 with a maximum of 400
    // give 400, and a maximum of 0 gives 80.
    const float height = std::min(contentHeight, std::max(itemHeight, listMaxHeight));
    const Rect canvasRect = rootRect->GetRect();

    // Blocker: a touch anywhere outside the list closes it.
    GameObject* blocker = MakeChild(world, "Blocker", root->transform);
    RectTransform::Of(*blocker)->StretchToParent();
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    // One below the list's order, so the list is drawn over the blocker and is hit first: with a
    // root order of 2, the blocker gets 30001 and the list 30002.
    blockerCanvas->sortingOrder = root->sortingOrder + kListSortOffset - 1;
    // Fully transparent: the image is there to give the button a surface to be touched on.
    blocker->AddComponent<Image>()->color = glm::vec4(0.0f);
    auto* blockerButton = blocker->AddComponent<Button>();
    blockerButton->transition = Selectable::Transition::None;
    blockerButton->onClick.Subscribe(this, &Dropdown::Hide);

    // The list below the dropdown, or above it when there is no room below.
    GameObject* list = MakeChild(world, "Dropdown List", root->transform);
    RectTransform* listRect = RectTransform::Of(*list);
    // FitToScreen puts the root's pivot at its centre, so a centre anchor lets points in the
    // root's local space serve directly as anchoredPosition.
    listRect->anchorMin = listRect->anchorMax = glm::vec2(0.5f);
    listRect->sizeDelta = {width, height};
    // Opens upwards only if the list overflows below and fits above; when neither side has room it
    // stays below. On a canvas spanning -960 to 960, a dropdown from -800 to -720 with a 400 high
    // list would reach -1200 below but only -320 above, so it opens upwards.
    const bool above =
        bottomLeft.y - height < canvasRect.y && topRight.y + height <= canvasRect.y + canvasRect.height;
    listRect->pivot = above ? glm::vec2(0.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
    listRect->anchoredPosition = above ? glm::vec2(bottomLeft.x, topRight.y) : bottomLeft;
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = root->sortingOrder + kListSortOffset;
    // The frame is the list's own image showing around the smaller viewport, which is then painted
    // in listColor. Without a frame the list image carries listColor and the viewport is
    // transparent.
    const bool framed = listFrameWidth > 0.0f;
    list->AddComponent<Image>()->color = framed ? listFrameColor : listColor;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;

    GameObject* viewport = MakeChild(world, "Viewport", list->transform);
    RectTransform::Of(*viewport)->StretchToParent();
    // A framed list shows its colour inside the frame: the viewport is inset by the frame's width.
    if (framed) RectTransform::Of(*viewport)->sizeDelta = glm::vec2(-2.0f * listFrameWidth);
    viewport->AddComponent<RectMask2D>();
    viewport->AddComponent<Image>()->color = framed ? listColor : glm::vec4(0.0f);

    GameObject* content = MakeChild(world, "Content", viewport->transform);
    RectTransform* contentRect = RectTransform::Of(*content);
    // Anchored to the viewport's top edge with a top pivot, so the content grows downwards and a
    // positive anchoredPosition.y scrolls towards later rows.
    contentRect->anchorMin = {0.0f, 1.0f};
    contentRect->anchorMax = {1.0f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {0.0f, contentHeight};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // Keeps rows from being stretched to fill spare height; the scroll position worked out below
    // relies on rows being itemHeight tall.
    column->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = RectTransform::Of(*viewport);
    scroll->content = contentRect;

    for (size_t i = 0; i < options.size(); ++i) {
        const OptionData& option = options[i];
        GameObject* item =
            MakeChild(world, "Item " + std::to_string(i) + ": " + option.text, content->transform);
        item->AddComponent<Image>()->color = static_cast<int>(i) == value ? itemSelectedColor : itemColor;
        item->AddComponent<LayoutElement>()->preferredHeight = itemHeight;
        auto* button = item->AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The index is captured by value, so each button reports its own row after the loop has
        // moved on.
        button->onClick.Subscribe([this, index] { Choose(index); }, this);

        float textLeft = 24.0f;
        if (option.image) {
            GameObject* icon = MakeChild(world, "Item Image", item->transform);
            RectTransform* iconRect = RectTransform::Of(*icon);
            iconRect->anchorMin = iconRect->anchorMax = {0.0f, 0.5f};
            iconRect->pivot = {0.0f, 0.5f};
            iconRect->anchoredPosition = {16.0f, 0.0f};
            iconRect->sizeDelta = glm::vec2(itemHeight * 0.75f);
            auto* img = icon->AddComponent<Image>();
            img->sprite = option.image;
            img->preserveAspect = true;
            img->raycastTarget = false;
            // The icon starts at 16 and is 0.75 of the row height wide, with another 16 before the
            // text: a row height of 80 puts the icon at 16 to 76 and the text at 92.
            textLeft = 32.0f + itemHeight * 0.75f;
        }
        GameObject* label = MakeChild(world, "Item Label", item->transform);
        RectTransform* labelRect = RectTransform::Of(*label);
        labelRect->StretchToParent();
        labelRect->SetOffsetMin({textLeft, 0.0f});
        labelRect->SetOffsetMax({-16.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->text = option.text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        // Label and icon take no touches, which leaves the row's own image as the target for its
        // button.
        text->raycastTarget = false;
    }

    // Show the chosen item near the middle of the list.
    const float hidden = std::max(0.0f, contentHeight - height);
    // The row's top edge minus half the spare height centres it. With rows of 80, a list of 400
    // and ten options, value 6 gives 480 - 160 = 320, while value 9 gives 560 and is clamped to
    // the 400 that can be scrolled.
    const float wanted = static_cast<float>(std::max(0, value)) * itemHeight - 0.5f * (height - itemHeight);
    contentRect->anchoredPosition = {0.0f, std::clamp(wanted, 0.0f, hidden)};

    _list = list;
    _blocker = blocker;
}

// Does nothing to parts that are already gone, so it can be called with the list closed, as
// OnDisable may do. It also runs from inside the click events of the rows and the blocker, which
// are among the objects it destroys.
void Dropdown::Hide() {
    World& world = GetWorld();
    for (Ref<GameObject>* part : {&_list, &_blocker})
        if (GameObject* go = part->Get()) {
            // Deactivating first takes the part out of use at once, whenever Destroy does its
            // work.
            go->SetActive(false);
            world.Destroy(go);
        }
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::Choose(int index) {
    // The value is set first, so onValueChanged handlers run while the list still exists.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are children of the root canvas, so disabling the dropdown would
    // otherwise leave them on screen.
    Hide();
}

}  // namespace Engine::UI
