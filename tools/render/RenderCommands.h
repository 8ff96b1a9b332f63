#pragma once

#include "OfflineShow.h"
#include "RenderOptions.h"

// Runs the command of `options` on a show whose scenes are constructed and initialised; returns the process
// exit status (0 done, 1 failed, 2 bad arguments).
int RunRenderCommand(OfflineShow& show, const RenderOptions& options);

// The commands, each on a show that has begun.
int RunFrames(OfflineShow& show, const RenderOptions& options);
int RunSheet(OfflineShow& show, const RenderOptions& options);
int RunVideo(OfflineShow& show, const RenderOptions& options);
int RunLight(OfflineShow& show, const RenderOptions& options);
int RunTimeline(OfflineShow& show);
int RunSoughtTimeline(ShowSeek& seek); // the same table from a walk that draws nothing
int RunBench(OfflineShow& show);
int RunSeekBench(OfflineShow& show);

// "t0012.345_scene3_CJumpHero.png": sorts by show time, says who drew it.
std::string FrameFileName(OfflineShow& show, const PresentedTick& presented);
std::string FrameFileName(int tick, int scene, const std::string& sceneName);
