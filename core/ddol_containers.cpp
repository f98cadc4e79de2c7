#include "core/ddol_containers.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {
void KeepFirst(engine::Component& self, bool& isCreated) {
  if (isCreated) {
    self.world().Destroy(&self.gameObject());
    return;
  }
  isCreated = true;
  self.world().KeepAcrossLoads(&self.gameObject());
}
}  // namespace

void GunContainerDDOL::OnWake() {
  KeepFirst(*this, isCreated);
}
void SpecialWeaponDDOL::OnWake() {
  KeepFirst(*this, isCreated);
}
void TroopDDOL::OnWake() {
  KeepFirst(*this, isCreated);
}

OUTPOST_REGISTER_COMPONENT(GunContainerDDOL);
OUTPOST_REGISTER_COMPONENT(SpecialWeaponDDOL);
OUTPOST_REGISTER_COMPONENT(TroopDDOL);
