#pragma once
// The sprites the game can draw, by name: what each named image looks like (a panel, a button, the
// scope's view, a gun's picture...). The window draws every look; code without a window (the
// content checker) asks here whether a name has a drawing, so no image falls back to a bare
// rectangle. An image with no sprite name is a plain rectangle of its colour.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content.h"

namespace engine {

enum class SpriteLook {
  Plain,          // a rectangle of the image's colour
  Panel,          // a flat panel, outlined, with a lit top edge and a shaded foot
  Button,         // a raised button: shaded foot, lit top
  Frame,          // a border, the inside left clear
  Bar,            // a bar filled from the left, with a darker track behind the unfilled part
  Dim,            // a screen-wide or card-wide shade
  Card,           // an upgrade card with a corner fold (variant 1: locked, darker)
  LevelMarker,    // a level button: a round marker (variant 1: the current level, ringed)
  Badge,          // a round badge
  Coin,           // a coin beside a price: a disc with a raised rim and a stamped mark
  Knob,           // a switch's round handle
  Lock,           // a padlock
  Check,          // the equipped mark: a tick in a ring
  ArrowUp,        // an upgrade arrow
  Hand,           // the hold-to-play hand, a finger pressing
  Gun,            // a gun's picture (variant: which gun)
  SpecialWeapon,  // a special weapon's picture (variant: rocket, grenade launcher, air strike)
  Troop,          // a troop's picture (variant: rifleman, explosive expert, grenadier)
  Scope,          // the zoomed scope: dark all round a clear round view with a reticle
  Hurt,           // the hurt flash: red at the screen's edges, clear in the middle
  CrossHair,      // the aim mark: four ticks round a clear centre
  HitMarker,      // the hit mark: four diagonal ticks
};

struct SpriteInfo {
  SpriteLook look = SpriteLook::Plain;
  int variant = 0;
};

// The drawing a sprite name has; false for a name the game cannot draw. The empty name is the
// plain rectangle.
bool FindSprite(std::string_view name, SpriteInfo& out);
// Every named sprite, in a stable order (for messages and tests).
std::vector<std::string_view> SpriteNames();

// The images of one content file (its text) whose sprite names have no drawing, one error each.
std::vector<ContentError> CheckSpriteNames(const std::string& file, std::string_view text);

}  // namespace engine
