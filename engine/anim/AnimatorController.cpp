/*
 * Turns a parsed JSON document into the layers, states and transitions an animator plays, with
 * names resolved to indices or hashed ids. Each layer is read in a fixed order: the states first,
 * then the `next` links, the default state and the transitions, because those three look names up
 * in the finished state list. An entry that fails a check is reported in `errors` and skipped, so
 * one bad state or transition does not cost the rest of the layer.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"

namespace Engine {

// Xors in each byte and then multiplies, wrapping modulo 2^32. The cast makes ids above the int
// range negative: "a" hashes to 0xE40C292C, which is the id -468965076, so the sign of an id means
// nothing.
int AnimatorStringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Going through uint8_t keeps a byte above 127 from being sign-extended where char is
        // signed; otherwise ids would differ between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The first match wins. The result is an index into `states`, so it stays right only while that
// list keeps its order.
int AnimatorLayerDefinition::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

namespace {

// Returns null when the document cannot be loaded, so callers test the result before adding it.
// Messages from the clip reader are passed on with the clip's path in front.
std::shared_ptr<const AnimationClip> LoadClip(Assets& assets, const std::string& clipName,
                                              std::vector<std::string>& errors) {
    const std::string path = "Animations/Clips/" + clipName;
    std::string error;
    const auto document = assets.LoadJson(path, &error);
    if (!document) {
        errors.push_back("clip '" + clipName + "': " + error);
        return nullptr;
    }
    std::vector<std::string> clipErrors;
    auto clip = AnimationClip::FromJson(*document, clipName, clipErrors);
    for (const std::string& e : clipErrors)
        errors.push_back(path + ".json: " + e);
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                 std::string name, Assets& assets,
                                                                 std::vector<std::string>& errors) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    // Registers a parameter by id and returns that id; a name mentioned by several transitions is
    // listed once.
    auto param = [&controller](const std::string& p) {
        const int id = AnimatorStringToHash(p);
        for (const auto& known : controller->parameters)
            if (known.second == id) return id;
        controller->parameters.emplace_back(p, id);
        return id;
    };
    const auto layers = document.is_object() ? document.find("layers") : document.end();
    // The caller still gets a controller here, one without layers; the message in `errors` is what
    // marks the failure.
    if (!document.is_object() || layers == document.end() || !layers->is_array()) {
        errors.push_back("expected {\"layers\": [...]}");
        return controller;
    }
    // `li` is the position in the document. A skipped entry moves the later layers to lower
    // indices in `controller->layers`, while the messages keep the document's numbering.
    for (size_t li = 0; li < layers->size(); ++li) {
        const nlohmann::json& l = (*layers)[li];
        const std::string where = "layers[" + std::to_string(li) + "]";
        if (!l.is_object()) {
            errors.push_back(where + ": expected an object");
            continue;
        }
        AnimatorLayerDefinition layer;
        layer.name = l.value("name", "Layer" + std::to_string(li));
        layer.defaultWeight = li == 0 ? 1.0f : l.value("weight", 0.0f);
        if (auto bones = l.find("bones"); bones != l.end() && bones->is_array()) {
            // Without a "bones" array the mask keeps its default of every bone. With one it starts
            // empty and each known name adds its bit: LeftUpperArm (5) and LeftLowerArm (6) give
            // 32 + 64 = 96.
            layer.bones = 0;
            for (const auto& b : *bones) {
                const auto bone = b.is_string() ? HumanBoneFromName(b.get<std::string>()) : std::nullopt;
                if (bone)
                    layer.bones |= BoneBit(*bone);
                else
                    errors.push_back(where + ": unknown bone " + b.dump());
            }
        }
        const auto states = l.find("states");
        if (states == l.end() || !states->is_object()) {
            errors.push_back(where + ": \"states\" must be an object of named states");
            continue;
        }
        // Links wait here by name because a target may not be read yet: the JSON library iterates
        // keys in sorted order, so "Happy" comes before the "Idle" it leads to.
        std::vector<std::pair<std::string, std::string>> nexts;
        for (auto s = states->begin(); s != states->end(); ++s) {
            const nlohmann::json& sj = s.value();
            const std::string swhere = where + ".states." + s.key();
            AnimatorState state;
            state.name = s.key();
            if (!sj.is_object()) {
                errors.push_back(swhere + ": expected an object");
                continue;
            }
            if (auto c = sj.find("clip"); c != sj.end() && c->is_string()) {
                if (auto clip = LoadClip(assets, c->get<std::string>(), errors))
                    state.clips.emplace_back(std::move(clip), 0.0f);
            } else if (auto cs = sj.find("clips"); cs != sj.end() && cs->is_array()) {
                for (const auto& entry : *cs) {
                    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
                        !entry[1].is_number()) {
                        errors.push_back(swhere + ": a blended clip is [\"name\", threshold], got " +
                                         entry.dump());
                        continue;
                    }
                    if (auto clip = LoadClip(assets, entry[0].get<std::string>(), errors))
                        state.clips.emplace_back(std::move(clip), entry[1].get<float>());
                }
                // Sorting by threshold puts clips that are neighbours on the blend axis next to
                // each other; equal thresholds keep their order in the document.
                std::stable_sort(state.clips.begin(), state.clips.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
                if (auto b = sj.find("blend"); b != sj.end() && b->is_string())
                    state.blendParameter = param(b->get<std::string>());
                else if (state.clips.size() > 1)
                    errors.push_back(swhere + ": blended clips need a \"blend\" parameter");
            }
            // A state dropped here gets no index, so a `next`, default or transition that names it
            // is reported as unknown further down.
            if (state.clips.empty()) {
                errors.push_back(swhere + ": no playable clip; the state is left out");
                continue;
            }
            state.speed = sj.value("speed", 1.0f);
            state.nextFade = sj.value("nextFade", 0.25f);
            // Cleared first because the field defaults to true; a single looping clip is then
            // enough to set it.
            state.loops = false;
            for (const auto& c : state.clips)
                state.loops = state.loops || c.first->loop;
            if (auto n = sj.find("next"); n != sj.end() && n->is_string()) nexts.emplace_back(state.name, *n);
            layer.states.push_back(std::move(state));
        }
        if (layer.states.empty()) {
            errors.push_back(where + ": no playable state; the layer is left out");
            continue;
        }
        // `from` is certain to be found, since only states that were kept put an entry in `nexts`.
        for (const auto& [from, to] : nexts) {
            const int target = layer.FindState(to);
            if (target < 0)
                errors.push_back(where + ".states." + from + ": unknown next state '" + to + "'");
            else
                layer.states[static_cast<size_t>(layer.FindState(from))].next = target;
        }
        // With sorted keys the fallback is the alphabetically first state kept, not the first one
        // written in the document.
        const std::string defaultName = l.value("default", layer.states.front().name);
        // An unknown name gives -1, which becomes 0. That index is valid because layers without
        // states were skipped above.
        layer.defaultState = std::max(0, layer.FindState(defaultName));
        if (layer.FindState(defaultName) < 0)
            errors.push_back(where + ": unknown default state '" + defaultName + "'");
        if (auto ts = l.find("transitions"); ts != l.end() && ts->is_array()) {
            for (size_t ti = 0; ti < ts->size(); ++ti) {
                const nlohmann::json& t = (*ts)[ti];
                const std::string twhere = where + ".transitions[" + std::to_string(ti) + "]";
                AnimatorTransition transition;
                if (!t.is_object()) {
                    errors.push_back(twhere + ": expected an object");
                    continue;
                }
                // A transition that has both keys counts as a trigger; `kind` already defaults to
                // Trigger.
                if (t.contains("trigger") && t["trigger"].is_string()) {
                    transition.parameter = param(t["trigger"].get<std::string>());
                } else if (t.contains("bool") && t["bool"].is_string()) {
                    transition.kind = AnimatorTransition::Kind::Bool;
                    transition.parameter = param(t["bool"].get<std::string>());
                    transition.value = t.value("value", true);
                } else {
                    errors.push_back(twhere + ": needs a \"trigger\" or a \"bool\"");
                    continue;
                }
                transition.to = layer.FindState(t.value("to", std::string()));
                if (transition.to < 0) {
                    errors.push_back(twhere + ": unknown state " + t.value("to", std::string("\"\"")));
                    continue;
                }
                if (t.contains("from")) {
                    transition.from = layer.FindState(t.value("from", std::string()));
                    // An unknown source has to be rejected, because -1 stored in `from` would mean
                    // any state and widen the transition.
                    if (transition.from < 0) {
                        errors.push_back(twhere + ": unknown state " + t["from"].dump());
                        continue;
                    }
                }
                // A negative fade becomes 0, an instant switch; a missing one is 0.2.
                transition.fade = std::max(0.0f, t.value("fade", 0.2f));
                layer.transitions.push_back(transition);
            }
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

}  // namespace Engine
