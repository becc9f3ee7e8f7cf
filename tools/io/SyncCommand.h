#pragma once

// kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE] [--certificate FILE]
//                      [--allow-mass-delete] | --forget
// Returns the process's exit code.
int runSyncCommand(int argc, char** argv);
