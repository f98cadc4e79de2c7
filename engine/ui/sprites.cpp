/*
 * Ties each sprite name to a look and a variant in one table, and checks content against it.
 * FindSprite and SpriteNames read the table. CheckSpriteNames parses a file's text and lets Walk
 * go through the whole tree, which asks FindSprite about each image's sprite name and collects the
 * errors.
 */
#include "engine/ui/sprites.h"

#include <utility>

#include "engine/core/storage.h"

namespace engine {

namespace {

struct Entry {
  std::string_view name;
  SpriteInfo info;
};

using L = SpriteLook;
// Searched from the top, so the first row would win if a name stood twice. A row without a variant
// gets 0. A name added here passes the content check at once, but its look also needs a picture in
// Painter::Sprite.
constexpr Entry kSprites[] = {
    {"button", {L::Button}},
    {"level_button", {L::LevelMarker, 0}},
    {"current_level", {L::LevelMarker, 1}},
    {"lock_cover", {L::Dim}},
    {"dim", {L::Dim}},
    {"lock", {L::Lock}},
    {"equipped", {L::Check}},
    {"card", {L::Card, 0}},
    {"card_locked", {L::Card, 1}},
    {"arrow_up", {L::ArrowUp}},
    {"armory_row", {L::Panel}},
    {"armory_backdrop", {L::Panel}},
    {"top_bar", {L::Panel}},
    {"bottom_bar", {L::Panel}},
    {"settings_frame", {L::Panel}},
    {"loading_background", {L::Panel}},
    {"objectiveBanner", {L::Panel}},
    {"killCounterPanel", {L::Panel}},
    {"fireRatePanel", {L::Panel}},
    {"showcase_frame", {L::Frame}},
    {"switch_background", {L::Bar}},
    {"switch_handle", {L::Knob}},
    {"badge", {L::Badge}},
    {"coin", {L::Coin}},
    {"progressBar", {L::Bar}},
    {"loading_bar", {L::Bar}},
    {"hand", {L::Hand}},
    {"gun_0", {L::Gun, 0}},
    {"gun_1", {L::Gun, 1}},
    {"gun_2", {L::Gun, 2}},
    {"gun_3", {L::Gun, 3}},
    {"gun_4", {L::Gun, 4}},
    {"gun_5", {L::Gun, 5}},
    {"spw_0", {L::SpecialWeapon, 0}},
    {"spw_1", {L::SpecialWeapon, 1}},
    {"spw_2", {L::SpecialWeapon, 2}},
    {"trp_0", {L::Troop, 0}},
    {"trp_1", {L::Troop, 1}},
    {"trp_2", {L::Troop, 2}},
    {"scope", {L::Scope}},
    {"hurt", {L::Hurt}},
    {"crossHair_Edge", {L::CrossHair}},
    {"crossHair_Hit", {L::HitMarker}},
};

// Walks a content file's objects: every component of type Image (in objects, instances'
// components and overrides alike) with a sprite name.
void Walk(const OrderedJson& node, const std::string& path, const std::string& file,
          std::vector<ContentError>& errors) {
  // The path grows by /key or /index at each level, so an error points at the exact object.
  if (node.is_object()) {
    const auto type = node.find("type");
    const auto fields = node.find("fields");
    if (type != node.end() && type->is_string() && *type == "Image" && fields != node.end() &&
        fields->is_object()) {
      const auto sprite = fields->find("sprite");
      SpriteInfo info;
      // A missing sprite field, or one that is not a string, is skipped; only a string that
      // FindSprite refuses becomes an error.
      if (sprite != fields->end() && sprite->is_string() && !FindSprite(sprite->get<std::string>(), info)) {
        std::string known;
        for (std::string_view n : SpriteNames()) known += (known.empty() ? "" : ", ") + std::string(n);
        errors.push_back({file, path, "Image.sprite",
                          "the sprite \"" + sprite->get<std::string>() +
                              "\" has no drawing (the sprites drawn are: " + known + ")."});
      }
    }
    // Goes on below an image as well, since more objects may be nested in it.
    for (const auto& [key, value] : node.items()) Walk(value, path + "/" + key, file, errors);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) Walk(node[i], path + "/" + std::to_string(i), file, errors);
  }
}

}  // namespace

// Leaves `out` untouched when it returns false.
bool FindSprite(std::string_view name, SpriteInfo& out) {
  if (name.empty()) {
    out = {};
    return true;
  }
  for (const Entry& e : kSprites)
    if (e.name == name) {
      out = e.info;
      return true;
    }
  return false;
}

// The views point at string literals in the table, so they stay valid for the whole run.
std::vector<std::string_view> SpriteNames() {
  std::vector<std::string_view> names;
  for (const Entry& e : kSprites) names.push_back(e.name);
  return names;
}

std::vector<ContentError> CheckSpriteNames(const std::string& file, std::string_view text) {
  std::vector<ContentError> errors;
  // Text that does not parse gives an empty list, the same as text with no bad names.
  if (auto doc = ParseOrderedJson(text)) Walk(*doc, "", file, errors);
  return errors;
}

}  // namespace engine
