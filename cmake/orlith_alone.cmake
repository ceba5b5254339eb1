# Lines that keep a test or benchmark file out of a batch, since they must
# stand at namespace scope outside any namespace of the batch's making: a named
# namespace reopened, a specialization of a library template, a replaced global
# operator new.
set(ORLITH_ALONE_REGEX "^(namespace [A-Za-z_][A-Za-z0-9_:]* *{|template ?<>|.*operator (new|delete))")
