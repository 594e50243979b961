# Prints the size of the stub of target NAME against its budget; with STRICT,
# fails when it is over.
file(SIZE ${STUB} size)
math(EXPR room "${BUDGET} - ${size}")
if(size GREATER BUDGET)
  if(STRICT)
    message(FATAL_ERROR "${NAME} installer stub is ${size} bytes, ${BUDGET} allowed")
  endif()
  message(WARNING "${NAME} installer stub is ${size} bytes, ${BUDGET} allowed")
else()
  message(STATUS "${NAME} installer stub: ${size} of ${BUDGET} bytes (${room} to spare)")
endif()
