#pragma once

#include "driver/ShowSeek.h"

#include <memory>

// The show in the page as a player: it plays on the 33 ms schedule from any tick, pauses, steps and seeks,
// driven by the page (web/page.js) through the functions this file's source exports. Every tick moves the
// virtual clock exactly 33 ms, so what it draws at a tick is what the offline renderer draws there.

// Takes the initialised show and begins it; the page may start it from now on. With `measuring`, the show
// runs its ticks back to back in batches, each batch timed until the GL has drawn it (the page reads
// TickTimes).
void ServePlayer(std::unique_ptr<ShowSeek> show, bool measuring);
