# Sourced by the commands in this folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# build PRESET [TARGET...]: installs what is missing and builds, with all chatter on standard error.
build() {
    local preset=$1
    shift
    (
        cd "$root"
        scripts/setup
        [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
        ln -sf build/arm/compile_commands.json compile_commands.json
        cmake --build --preset "$preset" --target "${@:-all}"
    ) >&2
}

# launch PROGRAM [ARGUMENT...]: replaces the shell with one of the ARM programs in build/arm.
launch() {
    local program=$1
    shift
    exec $("$root/scripts/arm-runner") "$root/build/arm/$program" "$@"
}
