#pragma once
// Puts the towers' innate buffs into the tower-buff registry.
void RegisterInnateTowerBuffs();
