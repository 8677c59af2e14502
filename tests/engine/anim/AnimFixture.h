/*
 * Supplies one skeleton document, built in code, to the animation tests. ArmDocument gives it as
 * JSON, which a test can write to disk for an engine to load by path; ArmData parses that same
 * JSON straight into skeleton data, with no engine or file needed. Tests assert exact angles,
 * positions and times from these numbers, so a changed key or length here changes their expected
 * results.
 */
#pragma once
// A tiny two-bone arm skeleton whose numbers are easy to check by hand.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"

namespace animtest {

// At rest the arm lies straight along x: the hand sits at 1 + 1 = 2, right on the target. Rotation
// keys in spin run from 0 to 90 over one second, so 0.25 s reads 22.5. With defaultMix 0, only
// spin to lift blends, over 0.2 s; other changes switch at once. The explicit duration of beat
// makes its cycle 1 s although its last event is at 0.5.
inline nlohmann::json ArmDocument() {
    return nlohmann::json::parse(R"({
      "format": 1,
      "defaultMix": 0,
      "outline": {"color": "#000000", "width": 0.02},
      "bones": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "length": 1},
        {"name": "lower", "parent": "upper", "x": 1, "length": 1},
        {"name": "hand", "parent": "lower", "x": 1},
        {"name": "target", "parent": "root", "x": 2, "override": 0}
      ],
      "slots": [
        {"name": "back", "bone": "lower", "layer": 0, "attachment": "limb"},
        {"name": "body", "bone": "upper", "layer": 1, "attachment": "limb", "color": "#808080"},
        {"name": "front", "bone": "hand", "layer": 2, "attachment": "dot"}
      ],
      "ik": [{"name": "arm", "parent": "upper", "child": "lower", "end": "hand", "target": "target", "bendPositive": true}],
      "skins": {
        "default": {"attachments": {
          "back": {"limb": {"type": "capsule", "length": 1, "radius": 0.1}},
          "body": {"limb": {"type": "capsule", "length": 1, "radius": 0.1}},
          "front": {"dot": {"type": "disc", "radius": 0.2}}
        }},
        "red": {
          "attachments": {"body": {"limb": {"type": "polygon", "points": [[0, 0], [1, 0], [1, 0.5]], "color": "#FF0000"}}},
          "colors": {"front": "#00FF00"}
        }
      },
      "events": ["hit", "start"],
      "animations": {
        "spin": {"bones": {"upper": {"rotate": [[0, 0], [1, 90]]}}},
        "step": {"bones": {"upper": {"rotate": [[0, 0, "stepped"], [1, 90]]}}},
        "ease": {"bones": {"upper": {"rotate": [[0, 0, "smooth"], [1, 100]]}}},
        "move": {"bones": {"upper": {"translate": [[0, 0, 0], [2, 4, -2]], "scale": [[0, 1, 1], [2, 3, 1]]}}},
        "bend": {"bones": {"lower": {"rotate": [[0, 30], [1, 30]]}, "upper": {"rotate": [[0, 10], [1, 10]]}}},
        "lift": {"bones": {"upper": {"rotate": [[0, 45], [0.5, 45]]}}},
        "beat": {"duration": 1, "events": [[0, "start"], [0.5, "hit"]]},
        "hide": {"slots": {"front": {"attachment": [[0, "dot"], [0.5, null]], "color": [[0, "#FFFFFF"], [1, "#000000"]]}}}
      },
      "mixes": [["spin", "lift", 0.2]]
    })");
}

// Each call parses afresh. A null result is thrown as an exception carrying the parser's message,
// so callers can use the pointer unchecked. The name "arm" appears in logged errors that tests
// match.
inline std::shared_ptr<const engine::SkeletonData> ArmData() {
    std::string error;
    auto d = engine::SkeletonData::Parse(ArmDocument(), "arm", "arm.json", error);
    if (!d) throw std::runtime_error(error);
    return d;
}

} // namespace animtest
