#pragma once
// The tower buffs a player can pick in battle, put into the tower-buff registry.

// Registers one prototype per class; start-up calls it after the statics' reset.
void RegisterPickedTowerBuffs();
