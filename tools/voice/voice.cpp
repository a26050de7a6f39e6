/*
 * Makes a WAVE file by running two programs in turn, each waited for before the next step.
 */
#include "tools/voice/voice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

namespace voice {

void run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow from args, which outlives the call; the null added below ends the list.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error(args[0] + " could not be started (is it installed?)");
  int status = 0;
  // Death by a signal counts as failure, like a non-zero exit code.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed making " + args.back());
}

void speak(const std::string& words, const std::filesystem::path& wav, int words_per_minute) {
  std::filesystem::path spoken = wav;
  // "x_01.wav" becomes "x_01.speech.wav", so sox never reads and writes the same file.
  spoken.replace_extension(".speech.wav");
  run_program({"espeak-ng", "-v", "en-gb", "-s", std::to_string(words_per_minute), "-w", spoken.string(), words});
  run_program({"sox", spoken.string(), "-r", "22050", "-c", "1", "-b", "16", wav.string()});
  std::error_code ignored;
  std::filesystem::remove(spoken, ignored);
}

}  // namespace voice
