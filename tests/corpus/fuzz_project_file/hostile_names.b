[path]
lib; touch x #
[file]
a;touch x;b.y7
$(touch x).y7
with blank.Y7
