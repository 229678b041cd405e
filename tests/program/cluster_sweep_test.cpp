// --sweep with --cluster=slurm through the real program and a private
// one-node Slurm: the printed results are those of this machine's pool,
// SIGTERM leaves no job and no job directory, and a machine without sbatch
// is told so, never computed on in its place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/program/program_run.h"
#include "tests/shell/command_line_run.h"
#include "tests/support/console_fixture.h"
#include "tests/support/slurm_cluster.h"

namespace {

// A 5 m wire along y at a height of 10 in 21 segments, fed at segment 11, the middle one. The FR
// card holds the single frequency 28, and the tests that use this deck pass --sweep=26,30,9 beside
// it: nine frequencies from 26 to 30 MHz, 0.5 MHz apart.
constexpr const char* Deck =
    "CM dipole\nCE\nGW 1 21 0 -2.5 10 0 2.5 10 .001\nGE 0\nFR 0 1 0 0 28 0\nEX 0 1 11 0 1 0\nXQ\nEN\n";

// The existence test has to come first, since this form of is_empty throws for a path that does
// not exist. A missing directory and an empty one both count as nothing left behind.
bool EmptyOrMissing(const std::string& path) {
  return !std::filesystem::exists(path) || std::filesystem::is_empty(path);
}

}  // namespace

TEST(ClusterSweep, TheCommandLineComputesOnSlurmAsItDoesHereAndSigtermCancelsTheArray) {
  SlurmCluster cluster;
  ASSERT_TRUE(cluster.Started()) << cluster.Problem();
  TempDir dir;
  std::ofstream(dir.File("dipole.nec")) << Deck;
  ProgramRuns program(dir.Path());
  const std::string jobs = "--cluster-dir=" + cluster.JobDirectory();

  // The local run comes first and gives the text the Slurm run is held against. Both must end with
  // status 0 before they are compared, or two runs failing with the same message would pass as
  // equal results.
  Finished here = program.Run({"--compute=dipole.nec", "--sweep=26,30,9", "--cluster=local"});
  ASSERT_EQ(here.Status, 0) << here.Out;
  Finished there = program.Run({"--compute=dipole.nec", "--sweep=26,30,9", "--cluster=slurm", jobs});
  ASSERT_EQ(there.Status, 0) << there.Out;
  EXPECT_EQ(there.Out, here.Out);
  EXPECT_TRUE(EmptyOrMissing(cluster.JobDirectory()));

  // nec2c that waits first, so that the array is still there at SIGTERM.
  std::filesystem::create_directory(dir.File("slow"));
  // The script calls nec2c by its full path: through PATH it would find itself again, as its own
  // directory is put in front. The exec hands the arguments and the exit status straight through.
  std::ofstream(dir.File("slow/nec2c")) << "#!/bin/sh\nsleep 5\nexec /usr/bin/nec2c \"$@\"\n";
  // The unnamed stream above is closed at the end of its statement, so the script is complete
  // here. A file made by ofstream has no execute permission, and without it the search through
  // PATH would pass the script over.
  chmod(dir.File("slow/nec2c").c_str(), 0755);
  const std::string path = "PATH=" + dir.File("slow") + ":" + std::getenv("PATH");
  // Start returns while the program still runs, which leaves time to watch the queue and send the
  // signal; Wait collects the result later.
  const pid_t run = program.Start({"--compute=dipole.nec", "--sweep=26,30,9", "--cluster=slurm", jobs}, -1, {path});
  bool queued = false;
  // At most 200 looks 50 ms apart, so about 10 seconds, ending at the first look that finds a job.
  for (int look = 0; look < 200 && !queued; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    queued = !cluster.Queue().empty();
  }
  // Without a job in the queue the signal would have nothing to cancel, and the checks below would
  // pass without showing anything.
  ASSERT_TRUE(queued);
  kill(run, SIGTERM);
  Finished ended = program.Wait(run);
  EXPECT_EQ(ended.Signal, SIGTERM) << ended.Out;
  // The queue is read once, without polling: the jobs must be gone by the time the program has
  // ended.
  EXPECT_EQ(cluster.Queue(), "");
  EXPECT_TRUE(EmptyOrMissing(cluster.JobDirectory()));
}

TEST(ClusterSweep, WithoutSbatchTheSweepIsRefusedAndNothingComputesHere) {
  TempDir dir;
  std::ofstream(dir.File("dipole.nec")) << Deck;
  std::filesystem::create_directory(dir.File("bin"));
  // With PATH reduced to this directory, sbatch cannot be found but nec2c can. A sweep falling
  // back to this machine would therefore find its engine, and its figures would show up in the
  // output.
  std::filesystem::create_symlink("/usr/bin/nec2c", dir.File("bin/nec2c"));
  ProgramRuns program(dir.Path());
  Finished refused = program.Run({"--compute=dipole.nec", "--sweep=26,30,9", "--cluster=slurm",
                                  "--cluster-dir=" + dir.File("jobs")},
                                 {"PATH=" + dir.File("bin")});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Out.find("sbatch is not installed here"), std::string::npos) << refused.Out;
  EXPECT_EQ(refused.Out.find("VSWR"), std::string::npos) << refused.Out;
  EXPECT_TRUE(EmptyOrMissing(dir.File("jobs")));

  // Here the options themselves do not fit together, which gives status 2; the sweep above was a
  // proper request that could not be carried out, which gives 1.
  Finished alone = program.Run({"--check=x", "--cluster=slurm"});
  EXPECT_EQ(alone.Status, 2);
  EXPECT_NE(alone.Out.find("--cluster and --cluster-dir go with"), std::string::npos) << alone.Out;
}

TEST(ClusterSweep, AnOptimiserRunOnSlurmFindsWhatItFindsHere) {
  SlurmCluster cluster;
  ASSERT_TRUE(cluster.Started()) << cluster.Problem();
  TempDir dir;
  // The wire is 5.15 m long in 13 segments of about 0.396 m, just under the 0.4 given as --length.
  // Segment 7, the source in the runs below, is the middle one of 13.
  std::ofstream(dir.File("dipole.nec")) << "CM 29 MHz dipole, too long\nCE\nGW 1 13 0 -2.575 0 0 2.575 0 0.001\nGE 0\nEN\n";
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({"--import=" + dir.File("dipole.nec"), "--output=" + dir.File("dipole"), "--length=0.4"}, out, err), 0)
      << err.str();
  // The local method one evaluation at a time; the global one's first
  // generation (9 candidates) as one job array.
  const std::pair<std::string, std::string> methods[] = {{"--method=local", "4"}, {"--method=global", "10"}};
  for (const auto& [method, evaluations] : methods) {
    SCOPED_TRACE(method);
    // Both runs share these options, the seed included, so they differ only in the output name and
    // in where the evaluations are computed.
    const std::vector<std::string> common = {"--optimize=" + dir.File("dipole"), "--frequency=29", "--source=0:7",
                                             "--vary=length:0:0.935,1", "--goal=resonance:29",
                                             "--evaluations=" + evaluations, "--seed=7", method};
    std::vector<std::string> local = common, slurm = common;
    local.insert(local.end(), {"--output=" + dir.File("here"), "--cluster=local"});
    slurm.insert(slurm.end(), {"--output=" + dir.File("there"), "--cluster=slurm", "--cluster-dir=" + cluster.JobDirectory()});
    const int hereStatus = RunCommandLine(local, out, err);
    const std::string hereOut = out.str();
    const int thereStatus = RunCommandLine(slurm, out, err);
    const std::string thereOut = out.str();
    // The statuses are compared with each other and not with 0, so the check does not depend on
    // whether so short a search counts as a success.
    EXPECT_EQ(thereStatus, hereStatus) << err.str();
    EXPECT_NE(err.str().find(evaluations + " evaluations"), std::string::npos) << err.str();
    // The tables are the same but for the model's name in the last line.
    EXPECT_EQ(thereOut.substr(0, thereOut.find(dir.Path())), hereOut.substr(0, hereOut.find(dir.Path())));
    EXPECT_NE(hereOut.find("length of element 0"), std::string::npos) << hereOut;
  }
  EXPECT_TRUE(EmptyOrMissing(cluster.JobDirectory()));
}
