[file]
motor.y7
[paths]
