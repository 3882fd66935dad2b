#pragma once

namespace korvanne {

class GameManager;

// Connects what listens to the rules (the views through Presentation, analytics, sound, the
// cloud copy) to the events hub and to the record's signals, once, as the game is built.
void ConnectListeners(GameManager& gm);

}  // namespace korvanne
