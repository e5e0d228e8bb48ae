// Console commands that need only the engine.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/Display.h"
#include "app/Runtime.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/StoreService.h"

namespace App {
namespace {

using Engine::CommandResult;
using Engine::Console;
using nlohmann::json;

// Holds the stop check that `step` polls and registers the console's general commands: moving the
// clock, listing preferences, framing and projecting objects, reading and writing reflected
// fields, and feeding touches and keys. Each handler checks its arguments first and answers with a
// CommandResult, either a usage or error text or a JSON object. The handlers capture the world by
// reference, so it must outlive them, and they fetch its services when a command runs rather than
// at registration. `get` and `set` share one lookup that turns path, type and field names into a
// target. The stop check is one function-local static, shared by the whole process rather than
// kept per world.
std::function<bool()>& StepStop() {
    static std::function<bool()> stop;
    return stop;
}

// An empty function counts as "do not stop", so `step` works when no interrupt was ever set.
bool StepInterrupted() {
    const std::function<bool()>& stop = StepStop();
    return stop && stop();
}

// Succeeds only when the whole text is one finite number: "1.5" passes, while "1.5s" stops before
// the end and "inf" or "nan" fail the isfinite test. from_chars ignores the locale and takes
// neither leading spaces nor a plus sign. `out` may already be written when the result is false,
// so callers must test the result first.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Finds the object and the reflected field that `get`/`set` address. PATH "-" addresses a static field
// of TYPE (such as the remote configuration values).
struct FieldTarget {
    // Stays null for a static field, which has no owner; the field's accessors are then called
    // with null.
    void* object = nullptr;
    const Engine::FieldInfo* field = nullptr;
};

// Resolves in the order type, field, object, and sets `error` only when it returns false.
// `out.field` can already be filled on failure, so `out` is usable only after true.
bool ResolveField(Engine::World& world, const std::string& path, const std::string& typeName,
                  const std::string& fieldName, FieldTarget& out, std::string& error) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find(typeName);
    if (!type) {
        error = "unknown type '" + typeName + "'";
        return false;
    }
    out.field = type->FindField(fieldName);
    if (!out.field) {
        error = "type '" + typeName + "' has no field '" + fieldName + "'";
        return false;
    }
    // Static fields are settled before the path is looked at, so any path is accepted for them,
    // not just "-". From here on the field needs an instance.
    if (out.field->flags & Engine::FieldStatic) return true;
    if (path == "-") {
        error = "field '" + fieldName + "' is not static: give an object path";
        return false;
    }
    Engine::GameObject* go = world.Find(path);
    if (!go) {
        error = "no object at path '" + path + "'";
        return false;
    }
    if (!type->findComponent) {
        error = "type '" + typeName + "' is not a component";
        return false;
    }
    Engine::Component* c = type->findComponent(*go);
    if (!c) {
        error = "'" + path + "' has no " + typeName;
        return false;
    }
    out.object = c;
    return true;
}

}  // namespace

// Replaces the earlier check; an empty function removes it. The function is kept in a static, so
// whatever it captures must stay alive until it is replaced. It is called before each slice of a
// `step`.
void SetStepInterrupt(std::function<bool()> stop) {
    StepStop() = std::move(stop);
}

void RegisterCoreCommands(Engine::World& world) {
    Console& console = world.Get<Console>();

    console.Register("step", "step S: advance S seconds of real time in 1/60 s frames",
                     [&world](const Console::Args& a) {
                         double seconds = 0;
                         // ParseDouble has to come before the range tests, which read the value it
                         // fills in. Zero is allowed and advances nothing. A value of 2.5 runs
                         // slices of 1, 1 and 0.5 seconds, with the stop check asked before each.
                         if (a.size() != 1 || !ParseDouble(a[0], seconds) || seconds < 0 || seconds > 86400)
                             return CommandResult::Fail("usage: step SECONDS (0..86400)");
                         // In slices, so that a stop signal ends a long step within a second of game time.
                         for (double left = seconds; left > 0.0 && !StepInterrupted(); left -= 1.0)
                             world.Advance(std::min(left, 1.0), Runtime::kFrame);
                         // Runs `state` by name, so a game's override answers here as well. An
                         // interrupted step also reports Ok, and the clock in this reply shows how
                         // far it got. The inner reply's own "ok" is dropped so that only the
                         // state data is passed on.
                         json state = world.Get<Console>().ExecuteJson("state");
                         state.erase("ok");
                         return CommandResult::Ok(state);
                     });

    // Overridden by the game with its own state; this one only knows the clock.
    console.Register("state", "state: the game state, level and clock", [&world](const Console::Args&) {
        return CommandResult::Ok({{"time", world.time.time},
                                  {"realTime", world.time.unscaledTime},
                                  {"timeScale", world.time.timeScale}});
    });

    console.Register(
        "prefs", "prefs: every preference key with type and value", [&world](const Console::Args&) {
            json list = json::array();
            for (const Engine::PreferenceEntry& e : world.Get<Engine::StoreService>().Prefs().Keys()) {
                // A string preference is listed as it is, and other types are parsed so that they
                // show as JSON values: a string "12" stays "12" in quotes, an integer 12 becomes a
                // bare number. The `false` argument keeps the parser from throwing.
                json value;
                if (e.type == Engine::PreferenceType::String)
                    value = e.value;
                else
                    value = json::parse(e.value, nullptr, false);
                list.push_back(
                    {{"key", e.key}, {"type", Engine::PreferenceTypeName(e.type)}, {"value", value}});
            }
            return CommandResult::Ok({{"prefs", list}});
        });

    console.Register(
        "frame",
        "frame PATH [DISTANCE [HEIGHT]]: view the object from its front (for screenshots); frame off: back",
        [&world](const Console::Args& a) {
            // The viewer is looked up by name on every call instead of being remembered, so no
            // pointer to it can go stale between commands.
            Engine::GameObject* viewer = nullptr;
            world.ForEachObject([&viewer](Engine::GameObject& go) {
                if (go.Name() == "ConsoleFrameCamera") viewer = &go;
            });
            // The game's tagged main camera would win the view: it stands down while the frame is up.
            auto mainCameras = [&world](bool enabled) {
                for (Engine::Camera* c : world.FindObjectsOfType<Engine::Camera>(true))
                    if (c->gameObject->CompareTag("MainCamera")) c->SetEnabled(enabled);
            };
            // Tested before the path lookup, so "off" alone is never taken as an object's path.
            // Without a viewer it still switches the tagged cameras back on.
            if (a.size() == 1 && a[0] == "off") {
                if (viewer) world.DestroyImmediate(viewer);
                mainCameras(true);
                return CommandResult::Ok();
            }
            if (a.empty() || a.size() > 3)
                return CommandResult::Fail("usage: frame PATH [DISTANCE [HEIGHT]] | frame off");
            // The target and both numbers are checked before the old viewer is destroyed, so a
            // failing command leaves the current view as it was.
            Engine::GameObject* target = world.Find(a[0]);
            if (!target) return CommandResult::Fail("no object '" + a[0] + "'");
            float distance = 3.0f, height = 1.1f;
            try {
                if (a.size() > 1) distance = std::stof(a[1]);
                if (a.size() > 2) height = std::stof(a[2]);
            } catch (const std::exception&) {
                return CommandResult::Fail("DISTANCE and HEIGHT are numbers");
            }
            if (viewer) world.DestroyImmediate(viewer);
            // A child of the target, so the view moves with it.
            viewer = world.CreateGameObject("ConsoleFrameCamera", target->transform);
            auto* camera = viewer->AddComponent<Engine::Camera>();
            camera->depth = 100.0f;
            camera->fieldOfView = 35.0f;
            const Engine::Transform* t = target->transform;
            // Aims at a point `height` above the target's position. The camera stands `distance`
            // along the target's forward direction and is raised by 15% of that distance. With the
            // defaults, a target at the origin and forward (0, 0, 1), it looks at (0, 1.1, 0) from
            // (0, 1.55, 3). The position must be set before LookAt, which turns the camera from
            // where it stands.
            const glm::vec3 look = t->Position() + glm::vec3(0.0f, height, 0.0f);
            viewer->transform->SetPosition(look + t->Forward() * distance +
                                           glm::vec3(0.0f, distance * 0.15f, 0.0f));
            viewer->transform->LookAt(look);
            // Comes last, after every return that reports a failure, so the main cameras go dark
            // only once the viewer is in place.
            mainCameras(false);
            return CommandResult::Ok();
        });

    console.Register("find", "find TEXT: object paths whose name contains TEXT",
                     [&world](const Console::Args& a) {
                         if (a.size() != 1) return CommandResult::Fail("usage: find TEXT");
                         return CommandResult::Ok({{"paths", world.FindPaths(a[0])}});
                     });

    console.Register("get", "get PATH TYPE FIELD: read a reflected field (PATH - for a static field)",
                     [&world](const Console::Args& a) {
                         if (a.size() != 3) return CommandResult::Fail("usage: get PATH TYPE FIELD");
                         FieldTarget t;
                         std::string error;
                         if (!ResolveField(world, a[0], a[1], a[2], t, error))
                             return CommandResult::Fail(error);
                         return CommandResult::Ok({{"value", t.field->get(t.object)}});
                     });

    console.Register(
        "set", "set PATH TYPE FIELD VALUE: write a reflected field (VALUE is JSON, or text)",
        [&world](const Console::Args& a) {
            if (a.size() != 4) return CommandResult::Fail("usage: set PATH TYPE FIELD VALUE");
            FieldTarget t;
            std::string error;
            if (!ResolveField(world, a[0], a[1], a[2], t, error)) return CommandResult::Fail(error);
            // References are written from an object path instead of JSON. The word null passes an
            // empty target list, which clears the reference; otherwise the list holds the one
            // object found.
            if (t.field->isReference) {
                std::vector<Engine::Object*> targets;
                if (a[3] != "null") {
                    Engine::GameObject* target = world.Find(a[3]);
                    if (!target) return CommandResult::Fail("no object at path '" + a[3] + "'");
                    targets.push_back(target);
                }
                if (!t.field->setReferences(t.object, targets, error)) return CommandResult::Fail(error);
                return CommandResult::Ok({{"value", t.field->get(t.object)}});
            }
            std::string problem;
            json value = Engine::JsonLimits::Parse(a[3], problem);
            // Text nested too deeply is refused here, before the fallback below could store it as
            // a plain string. Other text that is not JSON becomes a string: `true` is written as a
            // boolean, `hello` as "hello".
            if (value.is_discarded() && Engine::JsonLimits::Depth(a[3]) > Engine::JsonLimits::MaxDepth)
                return CommandResult::Fail("VALUE is " + problem);
            if (value.is_discarded()) value = a[3];
            if (!t.field->set(t.object, value, error)) return CommandResult::Fail(a[2] + ": " + error);
            // Reads the field again instead of echoing VALUE, so the reply shows what the field
            // holds after the write.
            return CommandResult::Ok({{"value", t.field->get(t.object)}});
        });

    console.Register("project",
                     "project PATH: the object's screen position through the main camera (0..1 from the "
                     "bottom left) and whether it is in view",
                     [&world](const Console::Args& a) {
                         if (a.size() != 1) return CommandResult::Fail("usage: project PATH");
                         Engine::GameObject* go = world.Find(a[0]);
                         if (!go) return CommandResult::Fail("no object at path '" + a[0] + "'");
                         Engine::Camera* camera = Engine::Camera::Main(world);
                         if (!camera) return CommandResult::Fail("no main camera is drawing");
                         const glm::vec3 v = camera->WorldToViewportPoint(go->transform->Position());
                         // JSON has no NaN or infinity, so a position without finite coordinates
                         // is reported as a failure. A finite point outside the frame is still
                         // answered: x = 1.2 comes back as it is, with `visible` false.
                         if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                             return CommandResult::Fail("'" + a[0] + "' has no screen position");
                         // In view: shown, in front of the camera within its clip range, inside the frame.
                         const bool visible = go->ActiveInHierarchy() && v.z >= camera->nearClipPlane &&
                                              v.z <= camera->farClipPlane && v.x >= 0.0f && v.x <= 1.0f &&
                                              v.y >= 0.0f && v.y <= 1.0f;
                         return CommandResult::Ok({{"x", v.x}, {"y", v.y}, {"visible", visible}});
                     });

    console.Register(
        "touch", "touch down X Y | touch move X Y | touch up: the first finger, viewport units 0..1",
        [&world](const Console::Args& a) {
            Engine::Input& input = world.Get<Engine::Input>();
            // Handled before the coordinates are parsed, because lifting the finger takes none.
            if (a.size() == 1 && a[0] == "up") {
                input.PointerUp();
                return CommandResult::Ok();
            }
            double x = 0, y = 0;
            if (a.size() != 3 || (a[0] != "down" && a[0] != "move") || !ParseDouble(a[1], x) ||
                !ParseDouble(a[2], y) || x < 0 || x > 1 || y < 0 || y > 1)
                return CommandResult::Fail(
                    "usage: touch down X Y | touch move X Y | touch up (X, Y in 0..1)");
            // The input takes screen pixels, so the viewport position is converted on each call:
            // 0.5 0.5 is the middle of the screen.
            const glm::vec2 pixel = input.ViewportToScreen({static_cast<float>(x), static_cast<float>(y)});
            if (a[0] == "down")
                input.PointerDown(pixel);
            else
                input.PointerMove(pixel);
            return CommandResult::Ok();
        });

    console.Register("key",
                     "key NAME [down|up]: press and release a key over the next two frames, or only press "
                     "or release it (escape, space, return, tab, left, right, f1)",
                     [&world](const Console::Args& a) {
                         if (a.empty() || a.size() > 2 || a[0].empty() ||
                             (a.size() == 2 && a[1] != "down" && a[1] != "up"))
                             return CommandResult::Fail("usage: key NAME [down|up]");
                         Engine::Input& input = world.Get<Engine::Input>();
                         // Without a second argument both lines run, press before release. `key
                         // left down` runs only this one, and the key then needs its own `key left
                         // up`. The name is not checked against the list in the help text.
                         if (a.size() == 1 || a[1] == "down") input.KeyDown(a[0]);
                         if (a.size() == 1 || a[1] == "up") input.KeyUp(a[0]);
                         return CommandResult::Ok({{"key", a[0]}});
                     });

    console.Register("screenshot", "screenshot FILE: render the current frame to a PNG",
                     [&world](const Console::Args& a) {
                         if (a.size() != 1) return CommandResult::Fail("usage: screenshot FILE");
                         std::string error;
                         if (!world.Get<Display>().Screenshot(a[0], error)) return CommandResult::Fail(error);
                         return CommandResult::Ok({{"file", a[0]}});
                     });

    console.Register("help", "help: every command", [&world](const Console::Args&) {
        json list = json::array();
        // Reads the command list when asked, so commands registered later, such as the game's own,
        // appear too. One without a usage text is listed by its name.
        for (const auto& [name, usage] : world.Get<Console>().Commands())
            list.push_back(usage.empty() ? name : usage);
        return CommandResult::Ok({{"commands", list}});
    });

    console.Register("quit", "quit: end", [&world](const Console::Args&) {
        // Only files the request, so the command still returns its Ok reply.
        world.Get<Console>().RequestQuit();
        return CommandResult::Ok();
    });
}

}  // namespace App
