/*
 * Load drops the manager's hold on its pools; Dispose does nothing.
 */
#include "framework/ClassObjectManager.hpp"

void ClassObjectManager::Load() { mClassPoolDict.clear(); }

void ClassObjectManager::Dispose() {}
