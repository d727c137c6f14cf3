# SPDX-License-Identifier: MIT
"""Runs every example of gridmere-cli that the project shows, the README's console
blocks, the manual page's EXAMPLES and each subcommand's --help, with the built
gridmere-cli, and checks that each prints what it shows, standard output and error
together.

    readme_examples_test.py README.md MAN_PAGE GRIDMERE_CLI
"""
import os
import re
import subprocess
import sys
import tempfile

README, MAN_PAGE, CLI = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])


def examples(text):
    """(command, expected output) for every "$ " line of the console blocks."""
    for block in re.findall(r"```console\n(.*?)```", text, re.S):
        command, output = None, []
        for line in block.splitlines():
            if line.startswith("$ "):
                if command is not None:
                    yield command, output
                command, output = line[2:], []
            else:
                output.append(line)
        if command is not None:
            yield command, output


def man_examples(text):
    """The "$ " lines of the manual page's EXAMPLES, unescaped, as console blocks."""
    section = text.split(".SH EXAMPLES", 1)[1].split(".SH", 1)[0]
    for block in re.findall(r"\.nf\n(.*?)\.fi", section, re.S):
        yield from examples("```console\n" + block.replace("\\-", "-") + "```")


def help_examples():
    """Each subcommand's --help example: its indented command and the lines after it."""
    for subcommand in ("to-grid", "to-latlong"):
        text = subprocess.run([CLI, subcommand, "--help"], capture_output=True, check=True,
                              text=True).stdout
        lines = text.split("Example:\n", 1)[1].strip("\n").splitlines()
        yield lines[0].strip(), [line.strip() for line in lines[1:]]


def main():
    with open(README, encoding="utf-8") as readme:
        cases = list(examples(readme.read()))
    with open(MAN_PAGE, encoding="utf-8") as man:
        cases += list(man_examples(man.read()))
    cases += list(help_examples())
    environment = dict(os.environ, PATH=os.path.dirname(CLI) + os.pathsep + os.environ["PATH"])
    failures = 0
    status = 0
    with tempfile.TemporaryDirectory() as directory:
        # The file the manual page's CSV example reads.
        with open(os.path.join(directory, "points.csv"), "w", encoding="utf-8") as points:
            points.write("lat,lon\n52.658,1.717\n")
        for command, expected in cases:
            if command == "echo $?":
                got = [str(status)]
            else:
                run = subprocess.run(["sh", "-c", command + " 2>&1"], cwd=directory,
                                     env=environment, capture_output=True, check=False)
                status = run.returncode
                got = run.stdout.decode().replace("\r\n", "\n").splitlines()
            if got != expected:
                failures += 1
                print(f"$ {command}\n  shown: {expected}\n  ran:   {got}")
    print(f"{len(cases) - failures} of {len(cases)} examples print what they show")
    sys.exit(1 if failures else 0)


main()
