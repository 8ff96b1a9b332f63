#pragma once

#include <string>

// The owner of a preview session, and the preview's parent: `show-preview` run by its maker is this small
// process, which starts the preview itself as its child (the same program, or the one built anew) and owns
// what must outlive one preview process:
// - the session's folder (made by it in the temporary folder, removed by it at the end, with the folders of
//   sessions whose owner is gone), which holds the program that last ran well, the scenes' modules and the
//   resume point;
// - the scenes' modules that played, oldest first (the module history, a file of the session): the preview
//   starts again on the newest good one, and only it and the one before it are kept;
// - the resume point: where the preview stands, which it reports as its heartbeat;
// - the process group of the build that runs, ended with the preview that started it.
// A crash of the preview (an exit by a signal) or a hang (no heartbeat for kHangSeconds) is seen here and the
// preview starts again at the same place on the last good program and scene code, with a notice that says
// what failed where. One preview at a time builds in a build tree (`buildTree`, empty when the preview does
// not run from one): a second says so and ends with status 2. Returns the exit status of the session: 0
// after Escape.
int Supervise(char** argv, const std::string& buildTree);
