"""Runs the README's console examples with the built gridmere-cli and checks that each
prints what the README shows, standard output and error together.

    readme_examples_test.py README.md GRIDMERE_CLI
"""
import os
import re
import subprocess
import sys
import tempfile

README, CLI = sys.argv[1], os.path.abspath(sys.argv[2])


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


def main():
    with open(README, encoding="utf-8") as readme:
        cases = list(examples(readme.read()))
    environment = dict(os.environ, PATH=os.path.dirname(CLI) + os.pathsep + os.environ["PATH"])
    failures = 0
    status = 0
    with tempfile.TemporaryDirectory() as directory:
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
                print(f"$ {command}\n  README: {expected}\n  ran:    {got}")
    print(f"{len(cases) - failures} of {len(cases)} README examples print what it shows")
    sys.exit(1 if failures else 0)


main()
