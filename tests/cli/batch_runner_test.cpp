// SPDX-License-Identifier: MIT
#include "cli/batch_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/stream_io.h"

namespace gridmere {
namespace {

// An unnamed temporary file, closed when it goes.
struct TempFile {
  // The deleter makes this move-only, so Holding can return a TempFile by value and the stream is
  // still closed once.
  std::unique_ptr<FILE, int (*)(FILE*)> file{std::tmpfile(), &std::fclose};

  int fd() const { return fileno(file.get()); }

  static TempFile Holding(std::string_view bytes) {
    TempFile temp;
    int error = 0;
    EXPECT_TRUE(WriteAll(temp.fd(), bytes, error));
    // Writing left the shared file offset at the end. Without this seek the code under test would
    // find end of file at its first read.
    lseek(temp.fd(), 0, SEEK_SET);
    return temp;
  }

  // Seeks to the start itself, because the writer leaves the offset behind its last byte, then
  // reads until read returns 0, since one call may return less than the whole file. The offset
  // ends up at the end of the file again.
  std::string Contents() const {
    std::string text;
    lseek(fd(), 0, SEEK_SET);
    char buffer[65536];
    ssize_t count = 0;
    while ((count = read(fd(), buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }
};

struct BatchRun {
  BatchOutcome outcome;
  std::string output;
};

// Runs RunBatch to completion on regular files, so a test can compare the whole output at once.
// Tests about waiting or closed ends use pipes instead.
BatchRun Batch(std::string_view input, Direction direction, unsigned jobs = 1) {
  const TempFile in = TempFile::Holding(input);
  const TempFile out;
  ConversionSettings settings;
  settings.direction = direction;
  BatchRun run;
  run.outcome = RunBatch(in.fd(), out.fd(), settings, jobs);
  run.output = out.Contents();
  return run;
}

TEST(RunBatch, OneOutputLineForEachInputLineHoweverItEnds) {
  // A byte-order mark, CR LF, an empty line (answered by an empty line, and not a
  // failure), a bad line and no final newline.
  for (const unsigned jobs : {1u, 3u}) {
    // Three newlines give four answers, as the text after the last newline counts as a line. The
    // expected text is the same for one job and for three.
    const BatchRun run =
        Batch("\xEF\xBB\xBFTG 51409 13177\r\n\r\nTI1 2\nTG5140913177", Direction::ToLatLong, jobs);
    EXPECT_EQ(run.output,
              "52:39:28.716N 001:42:57.738E\n"
              "\n"
              "error: Invalid OS grid letters\n"
              "52:39:28.716N 001:42:57.738E\n")
        << jobs;
    EXPECT_EQ(run.outcome.failedLines, 1u);
    EXPECT_EQ(run.outcome.readError, 0);
    EXPECT_EQ(run.outcome.writeError, 0);
  }
}

TEST(RunBatch, EmptyInputGivesNoOutput) {
  const BatchRun run = Batch("", Direction::ToGridRef);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.outcome.failedLines, 0u);
}

TEST(RunBatch, AnOverLongLineIsRefusedInItsPlace) {
  std::string input = "52.5N 1E\n";
  input += std::string(std::size_t{3} * 1024 * 1024, '5');  // longer than any read
  input += "\n52.5N 1E\n";
  input += std::string(kMaxLineBytes + 1, '5');  // just too long, within one read
  // "52.5N 1E" is 8 bytes, so with the padding the line is exactly kMaxLineBytes long; the CR LF
  // does not count towards the limit.
  input += "\n" + std::string(kMaxLineBytes - 8, ' ') + "52.5N 1E\r\n";  // just fits
  input += std::string(kMaxLineBytes * 2, ' ');  // too long at the end, no newline
  for (const unsigned jobs : {1u, 4u}) {
    const BatchRun run = Batch(input, Direction::ToGridRef, jobs);
    EXPECT_EQ(run.output,
              "TM 03728 93352\n"
              "error: Input line longer than 4096 bytes\n"
              "TM 03728 93352\n"
              "error: Input line longer than 4096 bytes\n"
              "TM 03728 93352\n"
              "error: Input line longer than 4096 bytes\n")
        << jobs;
    // The refused lines are the 3 MiB one, the one a single byte too long and the unterminated one
    // of spaces. The valid lines between them must still convert, which shows that reading picks
    // up again at the next newline.
    EXPECT_EQ(run.outcome.failedLines, 3u);
  }
}

// Lines differ from one another so that a swapped block shows up: i = 98 gives "52:38.98N 1.98W".
// The single-job run serves as the reference for four jobs.
TEST(RunBatch, ThreadsKeepTheInputOrder) {
  std::string input;
  for (int i = 0; i < 30000; ++i) {
    const int minutes = i % 60;
    input += '5';
    input += std::to_string(i % 8);
    input += ':';
    input += std::to_string(minutes);
    input += '.';
    input += std::to_string(i % 1000);
    // An X in place of N spoils every 97th line, spreading failures through the input.
    input += i % 97 == 0 ? "X 1." : "N 1.";
    input += std::to_string(i);
    input += "W\n";
  }
  const BatchRun one = Batch(input, Direction::ToGridRef, 1);
  const BatchRun four = Batch(input, Direction::ToGridRef, 4);
  EXPECT_EQ(four.output, one.output);
  EXPECT_EQ(four.outcome.failedLines, one.outcome.failedLines);
  // Multiples of 97 from 0 to 29973 make 309 + 1 = 310 bad lines.
  EXPECT_EQ(one.outcome.failedLines, 310u);
}

// A directory can be opened for reading, but read on it fails with EISDIR, so the error arises
// inside RunBatch and not at open.
TEST(RunBatch, ReportsAnUnreadableInput) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  const TempFile out;
  const BatchOutcome outcome = RunBatch(directory, out.fd(), ConversionSettings{}, 1);
  close(directory);
  EXPECT_EQ(outcome.readError, EISDIR);
  EXPECT_EQ(out.Contents(), "");
}

TEST(RunBatch, StopsAtAClosedOutput) {
  // By default, writing to a pipe without a reader kills the process. With the signal ignored,
  // write fails with EPIPE instead, which the test can check. The setting stays in force for the
  // rest of the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::string input;
  for (int i = 0; i < 100000; ++i) {
    input += "52.5N 1E\n";
  }
  for (const unsigned jobs : {1u, 3u}) {
    const TempFile in = TempFile::Holding(input);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Closed before the run starts, so no write can succeed, whichever job count is used.
    close(pipeEnds[0]);
    const BatchOutcome outcome = RunBatch(in.fd(), pipeEnds[1], ConversionSettings{}, jobs);
    close(pipeEnds[1]);
    EXPECT_EQ(outcome.writeError, EPIPE) << jobs;
  }
}

TEST(RunBatch, AnswersEachLineBeforeWaitingForTheNext) {
  for (const unsigned jobs : {1u, 4u}) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    // RunBatch returns at the end of its input, so it needs its own thread while this one feeds it
    // lines. Closing the output there turns an early return into a read of 0 bytes below rather
    // than a full poll timeout.
    std::thread batch([&] {
      RunBatch(input[0], output[1], ConversionSettings{}, jobs);
      close(output[1]);
    });
    int error = 0;
    std::string answers;
    for (const char* line : {"52.5N 1E\n", "5x2N 1E\n"}) {
      ASSERT_TRUE(WriteAll(input[1], line, error));
      // The answer must come while the input is still open.
      pollfd ready{output[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 10000), 1) << jobs;
      char buffer[256];
      const ssize_t count = read(output[0], buffer, sizeof buffer);
      ASSERT_GT(count, 0);
      answers.append(buffer, static_cast<std::size_t>(count));
    }
    // Must come before join: while this end is open the batch waits for more input and the thread
    // would not finish.
    close(input[1]);
    batch.join();
    close(input[0]);
    close(output[0]);
    EXPECT_EQ(answers, "TM 03728 93352\nerror: Invalid latitude entered\n") << jobs;
  }
}

// The lines of input as LineBlockReader and TakeLine cut them, reading readSize bytes
// at a time; a line too long to convert as "TOO LONG".
std::vector<std::string> CutLines(std::string_view input, std::size_t readSize) {
  const TempFile in = TempFile::Holding(input);
  LineBlockReader reader(in.fd(), readSize, 2);
  std::vector<std::string> lines;
  std::string block;
  // The views in rest and line point into block, which the next call to Next refills, so lines are
  // copied into strings before then.
  while (reader.Next(block)) {
    EXPECT_LE(block.size(), kKeptLineBytes + readSize + 1);  // memory stays bounded
    std::string_view rest = block;
    std::string_view line;
    while (TakeLine(rest, line)) {
      lines.emplace_back(line.size() > kMaxLineBytes ? "TOO LONG" : line);
    }
  }
  EXPECT_EQ(reader.error(), 0);
  return lines;
}

// Small read sizes split the byte-order mark and the CR LF pairs between reads, while 65536 takes
// the whole input at once. One CR before the newline or the end of input is dropped, a CR inside a
// line stays, and the mark is removed at the start of the input but kept before "d".
TEST(LineBlockReader, CutsLinesTheSameWhereverTheReadsEnd) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string longest(kMaxLineBytes, 'x');
  const std::string input = mark + "a\r\n" + "\n" + "\r\n" + "b\rc\r\n" + longest + "\r\n" +
                            longest + "\r\r\n" +                            // one byte too many
                            std::string(3 * kMaxLineBytes, 'y') + "\r\n" +  // cut while read
                            mark + "d\n" + "last\r";
  const std::vector<std::string> expected = {"a",        "",         "",         "b\rc", longest,
                                             "TOO LONG", "TOO LONG", mark + "d", "last"};
  for (const std::size_t readSize : std::initializer_list<std::size_t>{1, 2, 3, 7, 4096, 65536}) {
    EXPECT_EQ(CutLines(input, readSize), expected) << readSize;
  }
  // A first line too long, byte-order mark and CR dropped or not.
  EXPECT_EQ(CutLines(mark + std::string(kMaxLineBytes + 1, 'z') + "\r\n" + "e", 5),
            (std::vector<std::string>{"TOO LONG", "e"}));
  // The raw line is 4100 bytes: 3 for the mark, 4096 of text and 1 for the CR. The limit applies
  // to what remains after both are dropped, so it still fits.
  EXPECT_EQ(CutLines(mark + longest + "\r", 5), (std::vector<std::string>{longest}));
}

TEST(LineBlockReader, HandsOutWhatIsAtHandWithoutWaiting) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int error = 0;
  ASSERT_TRUE(WriteAll(pipeEnds[1], "first\nsec", error));
  LineBlockReader reader(pipeEnds[0], 64, 8);
  std::string block;
  ASSERT_TRUE(reader.Next(block));
  EXPECT_EQ(block, "first\n");
  // The unfinished "sec" is held back by the reader and does not count as ready; with the pipe
  // empty, Next would have to wait.
  EXPECT_FALSE(reader.Ready());
  ASSERT_TRUE(WriteAll(pipeEnds[1], "ond", error));
  EXPECT_TRUE(reader.Ready());
  // Ends the input, so that Next can hand out "second" without a newline instead of waiting for
  // one. The call after that returns false.
  close(pipeEnds[1]);
  ASSERT_TRUE(reader.Next(block));
  EXPECT_EQ(block, "second");
  EXPECT_FALSE(reader.Next(block));
  close(pipeEnds[0]);
}

}  // namespace
}  // namespace gridmere
