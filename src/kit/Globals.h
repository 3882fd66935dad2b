/*
 * DeltaTime and ResourcesTypesCount stay zero until Update and Setup run.
 */
#pragma once
// Small per-game values every part reads.
#include "data/Enums.h"

namespace korvanne {

class GameTime {
 public:
  float GameSpeed = 1.0f;
  float DeltaTime = 0.0f;
  void Update(float engineFrameTime) { DeltaTime = engineFrameTime; }
};

class Constants {
 public:
  int ResourcesTypesCount = 0;
  // The qualifier reaches the namespace constant, which the member of this name hides.
  void Setup() { ResourcesTypesCount = korvanne::ResourcesTypesCount; }
};

class Parameters {
 public:
  float RootSpeed = 2.0f;
  int TemplateSize = 50;
};

}  // namespace korvanne
