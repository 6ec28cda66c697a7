#!/usr/bin/env bash
# Builds and runs the example crate examples/vertex.
set -euo pipefail
cd "$(dirname "$0")/.."
cargo run --quiet -p vertex
