/*
 * Each wake handler passes KeepFirstCopy its own class's static flag, so the three containers are
 * tracked independently.
 */
#include "core/ddol_containers.h"

#include "core/singleton.h"

void GunContainerDDOL::OnWake() {
  KeepFirstCopy(*this, isCreated);
}
void SpecialWeaponDDOL::OnWake() {
  KeepFirstCopy(*this, isCreated);
}
void TroopDDOL::OnWake() {
  KeepFirstCopy(*this, isCreated);
}

OUTPOST_REGISTER_COMPONENT(GunContainerDDOL);
OUTPOST_REGISTER_COMPONENT(SpecialWeaponDDOL);
OUTPOST_REGISTER_COMPONENT(TroopDDOL);
