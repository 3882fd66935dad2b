#pragma once
// The history's place in the game: it listens to the events hub and is read from and written to
// the preferences store beside the record.

namespace korvanne {

class GameManager;

// Subscribes the history to what the rules announce: resources gained and spent, runs ended.
void ConnectHistory(GameManager& gm);
// Reads the stored history; a damaged one is dropped with one log line (the record is apart).
void LoadHistory(GameManager& gm);

}  // namespace korvanne
