# Doxygen's input filter for the public headers, whose contracts are plain // comments:
# - a comment on lines of its own documents what follows it, and one after a declaration's
#   semicolon documents that declaration;
# - a run of comment lines indented by three spaces or more that does not continue a list
#   item ("- ...") is kept as written (tables, code): <pre> ends the line before it, </pre>
#   its last line.
# Lines are neither added nor removed, so Doxygen's line numbers are the header's.
function emit(s) {
  if (have) print pending
  pending = s
  have = 1
}
function close_run() {
  if (run) pending = pending " </pre>"
  run = 0
}
{
  line = $0
  if (line ~ /^ *\/\/( |$)/) {
    at = index(line, "//")
    text = substr(line, at + 2)
    indented = text ~ /^   /
    if (text ~ /^ - /) {
      in_list = 1
    } else if (!(indented && in_list)) {
      in_list = 0
    }
    if (indented && !in_list) {
      if (!run && pending_is_comment) {
        pending = pending " <pre>"
        run = 1
      }
    } else {
      close_run()
    }
    emit(substr(line, 1, at - 1) "///" text)
    pending_is_comment = 1
  } else {
    close_run()
    in_list = 0
    if (match(line, /; *\/\/ /)) {
      line = substr(line, 1, RSTART + RLENGTH - 4) "///< " substr(line, RSTART + RLENGTH)
    }
    emit(line)
    pending_is_comment = 0
  }
}
END {
  close_run()
  if (have) print pending
}
