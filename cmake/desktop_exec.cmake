# SPDX-License-Identifier: MIT
# A program's path as the Exec key of a desktop entry writes it. Exec splits its arguments at
# spaces, so a path with a space or another reserved character goes in double quotes, with
# \ " ` $ escaped inside them; the key's value then escapes every backslash once more, and a
# % is doubled wherever it stands.
function(attenuator_desktop_exec_path variable program)
  set(path "${program}")
  if(path MATCHES "[^-A-Za-z0-9_./+,:@=]")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    set(path "\"${path}\"")
    string(REPLACE "\\" "\\\\" path "${path}")
  endif()
  string(REPLACE "%" "%%" path "${path}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()
