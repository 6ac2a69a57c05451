# Sourced by the shell checks: wait_for SECONDS COMMAND... runs COMMAND every 0.1 s until it
# succeeds (status 0) or the seconds have passed (status 1).
wait_for() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
