#!/usr/bin/env python3
"""tools/dev as a newcomer meets it: the packages each command installs, and what it refuses.

    dev_script_test.py REPO BUILD [PROGRAM...] [--also FILE...]

- `tools/dev packages run` names, with what those packages depend on, the package of every file
  that configuring without the tests and building the PROGRAMs in BUILD use: the CMake package
  files, the tools on the build's command lines, the headers the compiler read, the libraries
  the PROGRAMs link and load, and each FILE (what they load without linking it). That configure
  succeeds with GoogleTest, Google Benchmark and Python hidden from it. The run set holds none
  of the test, fuzzing, desktop-testing or packaging tools; the test set holds the run set.
- A user with neither root nor a usable sudo, packages missing: one sentence, the exact apt-get
  line to run as root, status 1, nothing installed or built. Run as `nobody` when started as
  root, from a copy of tools/dev that user may read (the checkout may lie where it may not),
  with a PATH on which dpkg-query finds nothing installed, sudo refuses, and apt-get and cmake
  only write down that they were called.
- `tools/dev run` without a display says it needs a desktop session, before anything else.
"""

import argparse
import os
import pwd
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = BUILD = None
TARGETS = []  # the programs, built in BUILD
ALSO = []  # what they load at run time without linking it
# What the package tools print is read as they print it in English.
C_LOCALE = dict(os.environ, LC_ALL="C")

# Packages that only the tests, the fuzzers, the desktop tests or the package checks use.
NOT_FOR_RUN = [
    ("GoogleTest", r"libgtest-dev|libgmock-dev|googletest"),
    ("Google Benchmark", r"libbenchmark.*"),
    ("clang, its sanitizer runtimes and its code checks",
     r"clang(-\d+)?|clang-(format|tidy)-\d+|libclang.*|llvm.*|libllvm.*"),
    ("the locales the tests run in", r"locales(-all)?"),
    ("the desktop tests' tools", r"python3|xvfb|xauth|openbox|xdotool|x11-utils|imagemagick.*"),
    ("the package's checks",
     r"dpkg-dev|file|desktop-file-utils|appstream|lintian|devscripts|mandoc"),
]


def dev(*args, **kwargs):
    return subprocess.run([os.path.join(REPO, "tools", "dev"), *args], capture_output=True,
                          text=True, stdin=subprocess.DEVNULL, **kwargs)


def packages(command):
    result = dev("packages", command)
    assert result.returncode == 0, result.stderr
    return result.stdout.splitlines()


def installed_closure(names):
    """The installed packages that `names` need, themselves included, and the essential ones."""
    listing = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *names],
        capture_output=True, text=True, check=True, env=C_LOCALE).stdout
    closure = {line for line in listing.splitlines() if line and not line[0].isspace()}
    essential = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Essential}\\n"],
                               capture_output=True, text=True, check=True, env=C_LOCALE).stdout
    closure.update(line.split()[0] for line in essential.splitlines() if line.endswith(" yes"))
    return closure


def with_links(paths):
    """The paths and every symbolic link on the way to their files (/usr/bin/c++ is the
    alternative /etc/alternatives/c++, a link to /usr/bin/g++, a link to g++-12)."""
    found = set()
    for path in paths:
        while path not in found:
            found.add(path)
            if not os.path.islink(path):
                break
            path = os.path.normpath(os.path.join(os.path.dirname(path), os.readlink(path)))
    return found


def owners(paths):
    """{path: set of packages} for the paths some package holds (looked up as given and as the
    file they resolve to, in / and in /usr alike, since /lib is /usr/lib)."""
    candidates = {}
    for path in paths:
        names = {path, os.path.realpath(path)}
        names |= {name[len("/usr"):] for name in names if name.startswith("/usr/")}
        names |= {"/usr" + name for name in names if not name.startswith("/usr/")}
        candidates[path] = names
    everything = sorted(set().union(*candidates.values()))
    # dpkg-query fails for the names no package holds and still lists the others.
    listing = subprocess.run(["dpkg-query", "-S", *everything], capture_output=True,
                             text=True, env=C_LOCALE).stdout
    holders = {}
    for line in listing.splitlines():
        names, _, path = line.partition(": ")
        holders.setdefault(path, set()).update(n.split(":")[0] for n in names.split(", "))
    return {path: set().union(*(holders.get(n, set()) for n in names))
            for path, names in candidates.items() if any(n in holders for n in names)}


def cache_entries(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        return dict(re.match(r"([^#/][^:=]*):[A-Z]+=(.*)$", line).groups()
                    for line in cache.read().splitlines() if re.match(r"[^#/][^:=]*:", line))


def outside(path, *folders):
    return path.startswith("/") and not path.startswith(tuple(f + "/" for f in folders))


def package_configurations(build):
    """The CMake package configuration files that the configure in `build` read (`X_DIR`)."""
    files = set()
    for name, value in cache_entries(build).items():
        if name.endswith("_DIR") and outside(value, build, REPO) and os.path.isdir(value):
            files.update(os.path.join(value, entry) for entry in os.listdir(value)
                         if re.fullmatch(r".*(Config|-config)\.cmake", entry))
    return files


def files_of_build(targets):
    """What building `targets` in BUILD runs, reads and links from outside the source and build
    folders: the tools on its command lines, the headers its compiler read, the libraries."""
    def ninja(*args):
        return subprocess.run(["ninja", "-C", BUILD, "-t", *args], capture_output=True,
                              text=True, check=True, env=C_LOCALE).stdout.splitlines()

    inputs = ninja("inputs", *targets)
    words = [word for line in ninja("commands", *targets) for word in shlex.split(line)]
    headers = [line.strip() for line in ninja("deps", *[i for i in inputs if i.endswith(".o")])
               if line.startswith(" ")]
    return {path for path in inputs + words + headers
            if outside(path, BUILD, REPO) and os.path.isfile(path)}


def loaded_libraries(binary):
    listing = subprocess.run(["ldd", binary], capture_output=True, text=True,
                             env=C_LOCALE).stdout
    return set(re.findall(r"=> (/\S+)", listing))


class PackageSets(unittest.TestCase):
    def test_the_run_set_has_what_the_build_and_the_programs_use(self):
        if not TARGETS:
            self.skipTest("no programs given: the run set is held to a g++ build of the programs, "
                          "as tools/dev run makes")
        with tempfile.TemporaryDirectory() as build:
            configure = subprocess.run(
                [cache_entries(BUILD)["CMAKE_COMMAND"], "-S", REPO, "-B", build, "-G", "Ninja",
                 "-DBUILD_TESTING=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON"],
                capture_output=True, text=True, env=C_LOCALE)
            self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
            used = package_configurations(build) | {cache_entries(build)["CMAKE_MAKE_PROGRAM"]}
        self.assertTrue(any("Qt6Widgets" in path for path in used), sorted(used))
        used |= files_of_build(TARGETS)
        self.assertTrue(any(path.endswith("/QWidget") for path in used), sorted(used))
        for binary in ALSO + [os.path.join(BUILD, "bin", target) for target in TARGETS]:
            used |= {binary} | loaded_libraries(binary)

        used = with_links(used)
        held = owners(used)
        from_no_package = sorted(p for p in used - held.keys()
                                 if outside(p, "/usr/local", BUILD) and p.startswith("/usr/"))
        self.assertEqual(from_no_package, [], "files in /usr that no package holds")
        closure = installed_closure(packages("run"))
        brought_by_none = {}
        for path, names in sorted(held.items()):
            if not names & closure:
                brought_by_none.setdefault(", ".join(sorted(names)), path)
        self.assertEqual(brought_by_none, {},
                         "packages (and a file of each) the build uses that the run set lacks")

    def test_the_run_set_has_no_test_tools(self):
        run = packages("run")
        for what, pattern in NOT_FOR_RUN:
            with self.subTest(what):
                self.assertEqual([p for p in run if re.fullmatch(pattern, p)], [])

    def test_every_other_command_installs_the_run_set_and_more(self):
        run, test = packages("run"), packages("test")
        self.assertEqual(len(test), len(set(test)), test)
        self.assertEqual([p for p in run if p not in test], [])
        for what, pattern in NOT_FOR_RUN[:4]:
            with self.subTest(what):
                self.assertTrue(any(re.fullmatch(pattern, p) for p in test), test)
        for command in ("sanitize", "tsan", "clang-test", "tidy", "fuzz", "package"):
            with self.subTest(command):
                self.assertEqual(packages(command), test)

    def test_the_cheap_checks_install_a_part_of_the_test_set(self):
        test = packages("test")
        for command, tool in (("format-check", "clang-format-14"), ("format", "clang-format-14"),
                              ("layers", "python3")):
            with self.subTest(command):
                self.assertIn(tool, packages(command))
                self.assertEqual([p for p in packages(command) if p not in test], [])


class Refusals(unittest.TestCase):
    """tools/dev on a machine where nothing is installed, as a user who may not install."""

    def setUp(self):
        self.work = tempfile.mkdtemp()
        os.chmod(self.work, 0o755)
        self.bin = os.path.join(self.work, "bin")
        self.calls = os.path.join(self.work, "calls")
        os.mkdir(self.bin)
        os.mkdir(self.calls)
        # The script as the other user can reach it: the checkout may lie in a folder only its
        # owner may enter (a clone in /root or in a `mktemp -d` folder).
        self.script = os.path.join(self.work, "tools", "dev")
        os.mkdir(os.path.dirname(self.script))
        shutil.copy(os.path.join(REPO, "tools", "dev"), self.script)
        os.chmod(self.calls, 0o777)
        self.fake("dpkg-query", "exit 1")
        self.fake("sudo", 'echo "sudo: a password is required" >&2\nexit 1')
        for tool in ("apt-get", "cmake"):
            self.fake(tool, f'echo "$0 $*" >>"{self.calls}/{tool}"\nexit 1')

    def tearDown(self):
        shutil.rmtree(self.work)

    def fake(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w", encoding="utf-8") as script:
            script.write(f"#!/bin/sh\n{body}\n")
        os.chmod(path, 0o755)

    def dev_unprivileged(self, *args, **env):
        environment = {"PATH": f"{self.bin}:/usr/bin:/bin", "HOME": self.work, "LANG": "C",
                       **env}
        prefix = []
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            prefix = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                      "--clear-groups", "--"]
        return subprocess.run([*prefix, self.script, *args],
                              capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              env=environment, cwd=self.work)

    def called(self):
        return sorted(os.listdir(self.calls))

    def test_without_root_or_sudo_it_prints_the_install_line_and_stops(self):
        for command, env in (("run", {"DISPLAY": ":99"}), ("test", {})):
            with self.subTest(command):
                result = self.dev_unprivileged(command, **env)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertRegex(lines[0], r"^[A-Z][^.]* root[^.]* sudo[^.]*:$")
                self.assertEqual(lines[1].split(), ["apt-get", "install", "--no-install-recommends",
                                                    *packages(command)])
                self.assertEqual(self.called(), [])

    def test_run_without_a_display_asks_for_a_desktop_session_first(self):
        result = self.dev_unprivileged("run")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn("needs a desktop session", result.stderr)
        self.assertIn("QT_QPA_PLATFORM", result.stderr)
        self.assertNotIn("apt-get", result.stderr)
        self.assertEqual(self.called(), [])


if __name__ == "__main__":
    arguments = argparse.ArgumentParser()
    arguments.add_argument("repo")
    arguments.add_argument("build")
    arguments.add_argument("targets", nargs="*")
    arguments.add_argument("--also", nargs="*", default=[])
    given = arguments.parse_args()
    REPO, BUILD, TARGETS, ALSO = given.repo, given.build, given.targets, given.also
    unittest.main(argv=sys.argv[:1], verbosity=2)
