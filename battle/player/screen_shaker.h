#pragma once
// The camera shake. Only the request flag that heavy deaths raise lives here until the shake
// itself comes in.
#include "core/singleton.h"

class ScreenShaker : public Singleton<ScreenShaker> {
 public:
  bool canShake = false;
};
