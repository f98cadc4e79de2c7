#pragma once
// Drawn widgets: images and text labels. Both have a colour and, while enabled and on an active
// object with a rectangle, catch the pointer (see PointerOverUI).
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;

  template <class B>
  static void Describe(B& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }
};

class Image : public Graphic {
 public:
  std::string sprite;  // the sprite's name; empty draws a plain rectangle

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

  template <class B>
  static void Describe(B& b) {
    Graphic::Describe(b);
    b.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount_);
  }

 private:
  float fillAmount_ = 1;
};

class Text : public Graphic {
 public:
  std::string text;

  template <class B>
  static void Describe(B& b) {
    Graphic::Describe(b);
    b.Field("text", &Text::text);
  }
};

}  // namespace engine
